/*
 * Mirrors each slot as one action in every sub-menu found at construction. Actions are found again
 * by their command id, so no list of them is kept.
 */
#include "app/plot_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace zefa {
PlotMenus::PlotMenus(QMenuBar& menuBar, CommandCallback command) : command_(std::move(command)) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    subMenus_[family] = MenuHolding(menuBar, PlotMenuStripperId(family));
}

PlotMenus::~PlotMenus() {
  // This has to happen here, because in the base destructor the call would no longer reach this
  // class's override. A sub-menu destroyed earlier reads as null through its QPointer and is
  // passed over.
  for (int slot = 0; slot < kPlotMenuSlotCount; ++slot)
    if (Item(slot)) DeleteMenuItems(slot);
}

void PlotMenus::InsertMenuItems(const TDynamicPlotMenuAttr& item, int slot, int position) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family) {
    QMenu* menu = subMenus_[family];
    if (!menu) continue;
    const int id = PlotMenuItemId(family, slot);
    QAction* action = MakeCommandAction(menu, id, QString::fromStdString(item.Label), nullptr, command_);
    action->setEnabled(item.IsEnabled());
    // A position past the end appends.
    const QList<QAction*> actions = menu->actions();
    menu->insertAction(position < actions.size() ? actions[position] : nullptr, action);
  }
}

void PlotMenus::DeleteMenuItems(int slot) {
  // actions() returns a list of its own, so deleting an action, which takes it out of the menu,
  // does not disturb the loop.
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    if (QMenu* menu = subMenus_[family])
      for (QAction* action : menu->actions())
        if (CommandId(action) == PlotMenuItemId(family, slot)) delete action;
}

}  // namespace zefa
