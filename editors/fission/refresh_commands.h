#pragma once
// The refresh commands that the fission and fusion settings dialogs send after
// a stored change: the cached models freed (to the main window), 26203 (setup
// panel and menus) and 26208 (clear calculations).

class QWidget;

namespace zefa::ui {

// Sends the last two to the dialog's parent (SendToParent).
void SendRefreshCommands(const QWidget& dialog);

}  // namespace zefa::ui
