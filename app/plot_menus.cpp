#include "app/plot_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace zefa {
namespace {

int ActionId(const QAction& action) {
  const QVariant id = action.property("id");
  return id.isValid() ? id.toInt() : 0;
}

QAction* ActionWithId(const QMenu& menu, int id) {
  for (QAction* action : menu.actions())
    if (ActionId(*action) == id) return action;
  return nullptr;
}

// The menu below the widget, at any depth, that holds an action with the id.
QMenu* MenuHolding(const QWidget& widget, int id) {
  for (QAction* action : widget.actions()) {
    QMenu* sub = action->menu();
    if (!sub) continue;
    if (ActionWithId(*sub, id)) return sub;
    if (QMenu* found = MenuHolding(*sub, id)) return found;
  }
  return nullptr;
}

}  // namespace

PlotMenus::PlotMenus(QMenuBar& menuBar, Command command) : command_(std::move(command)) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    subMenus_[family] = MenuHolding(menuBar, PlotMenuStripperId(family));
}

PlotMenus::~PlotMenus() {
  for (int slot = 0; slot < kPlotMenuSlotCount; ++slot)
    if (Item(slot)) DeleteMenuItems(slot);
}

void PlotMenus::InsertMenuItems(const TDynamicPlotMenuAttr& item, int slot, int position) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family) {
    QMenu* menu = subMenus_[family];
    if (!menu) continue;
    const int id = PlotMenuItemId(family, slot);
    auto* action = new QAction(QString::fromStdString(item.Label), menu);
    action->setData(id);
    action->setProperty("id", id);
    action->setEnabled(item.IsEnabled());
    QObject::connect(action, &QAction::triggered, [this, id] { command_(id); });
    // A position past the end appends.
    const QList<QAction*> actions = menu->actions();
    menu->insertAction(position < actions.size() ? actions[position] : nullptr, action);
  }
}

void PlotMenus::DeleteMenuItems(int slot) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    if (QMenu* menu = subMenus_[family])
      delete ActionWithId(*menu, PlotMenuItemId(family, slot));
}

}  // namespace zefa
