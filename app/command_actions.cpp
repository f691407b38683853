/*
 * Ties command ids to Qt actions: MakeCommandAction stores the id in the action's data, and
 * CommandId reads it back for the menu searches and the enablers.
 */
#include "app/command_actions.h"

#include <QMenu>

namespace zefa {

namespace {

// The menu among menus (and their sub-menus) that holds the id; null when none.
QMenu* MenuHoldingAmong(const QList<QAction*>& actions, int id) {
  for (QAction* action : actions) {
    QMenu* menu = QMenu::menuInAction(action);
    if (!menu) continue;
    // A menu's own items are compared before its sub-menus are entered, so the result holds the id
    // directly. The id must not be 0, which separators also report.
    for (const QAction* item : menu->actions())
      if (CommandId(item) == id) return menu;
    if (QMenu* inner = MenuHoldingAmong(menu->actions(), id)) return inner;
  }
  return nullptr;
}

}  // namespace

QAction* MakeCommandAction(QObject* owner, int id, const QString& text, const char* hint,
                           const CommandCallback& onCommand) {
  auto* action = new QAction(text, owner);
  action->setData(id);
  action->setProperty("id", id);
  if (hint) action->setStatusTip(QString::fromUtf8(hint));
  // The action is also the connection's context, so the copied callback lives no longer than the
  // action.
  QObject::connect(action, &QAction::triggered, action, [onCommand, id] { onCommand(id); });
  return action;
}

int CommandId(const QAction* action) { return action ? action->data().toInt() : 0; }

QAction* FindCommand(const QMenuBar& bar, int id) {
  QMenu* menu = MenuHolding(bar, id);
  if (!menu) return nullptr;
  for (QAction* action : menu->actions())
    if (CommandId(action) == id) return action;
  return nullptr;
}

QMenu* MenuHolding(const QMenuBar& bar, int id) { return MenuHoldingAmong(bar.actions(), id); }

void ApplyCommandEnablers(const QWidget& widget, const std::function<bool(int id)>& isEnabled) {
  for (QAction* action : widget.actions())
    if (int id = CommandId(action)) action->setEnabled(isEnabled(id));
}

}  // namespace zefa
