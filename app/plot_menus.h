#pragma once
// The per-block items in the menus of the menu bar: the eleven sub-menus are
// the menus that hold the fixed Stripper items PlotMenuStripperId(i) (the one
// fixed item all of them have). Every item is a QAction with the block's
// label, the item id as data() and as the property "id", enabled as its
// slot's item, and choosing it calls the command callback with the id.

#include <QPointer>
#include <array>

#include "app/command_actions.h"
#include "app/plot_menu_items.h"

class QMenu;
class QMenuBar;

namespace zefa {

class PlotMenus : public PlotMenuItems {
 public:
  // The menu bar must hold its sub-menus already; a family whose sub-menu is
  // missing gets no items.
  PlotMenus(QMenuBar& menuBar, CommandCallback command);
  // Takes the remaining items out of the menus.
  ~PlotMenus() override;

  // The sub-menu of a family; null when the menu bar has none.
  QMenu* SubMenu(int family) const { return subMenus_[family]; }

 private:
  void InsertMenuItems(const TDynamicPlotMenuAttr& item, int slot, int position) override;
  void DeleteMenuItems(int slot) override;

  std::array<QPointer<QMenu>, kPlotMenuFamilyCount> subMenus_;
  CommandCallback command_;
};

}  // namespace zefa
