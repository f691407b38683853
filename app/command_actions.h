#pragma once
// Menu items and toolbar buttons as QActions that carry their command id
// (QAction::data and the dynamic property "id") and report it when triggered.

#include <QAction>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <functional>

namespace zefa {

// Receives the command id of a chosen menu item or toolbar button.
using CommandCallback = std::function<void(int id)>;

// An action of owner with the id, text and status-bar hint (none when null),
// that calls onCommand with the id when triggered.
QAction* MakeCommandAction(QObject* owner, int id, const QString& text, const char* hint,
                           const CommandCallback& onCommand);

// The command id an action carries; 0 for separators and sub-menu titles.
int CommandId(const QAction* action);

// The action with the command id anywhere in the menu bar's menus; null when none.
QAction* FindCommand(const QMenuBar& bar, int id);
// The menu or sub-menu that holds the command id; null when none.
QMenu* MenuHolding(const QMenuBar& bar, int id);

// Enables or greys each command action of the widget (a menu or a toolbar) by
// the decision for its id; separators and sub-menus are left as they are.
void ApplyCommandEnablers(const QWidget& widget, const std::function<bool(int id)>& isEnabled);

}  // namespace zefa
