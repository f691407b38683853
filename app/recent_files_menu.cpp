/*
 * Replaces the group of recent-file items that sits just above Exit in a menu. PlaceRecentFiles
 * looks up Exit, deletes what an earlier call inserted, then adds the new items and a separator in
 * front of Exit. Without an Exit item the menu stays untouched.
 */
#include "app/recent_files_menu.h"

#include "platform/ui/command_ids.h"

namespace zefa {

namespace {

// Marks the separator that the recent-file items brought.
constexpr char kRecentFilesSeparator[] = "recentFilesSeparator";

bool IsRecentFileAction(const QAction* action) {
  const int id = CommandId(action);
  return (id >= kFirstRecentFileId && id < kFirstRecentFileId + kMaxRecentFiles) ||
         action->property(kRecentFilesSeparator).toBool();
}

QAction* ExitAction(const QMenu& menu) {
  for (QAction* action : menu.actions())
    if (CommandId(action) == kCmExit) return action;
  return nullptr;
}

}  // namespace

void PlaceRecentFiles(QMenu& fileMenu, const std::vector<TMyRecentFiles::MenuItem>& items,
                      const CommandCallback& onCommand) {
  QAction* exit = ExitAction(fileMenu);
  if (!exit) return;
  // QMenu::actions returns its list by value, so removing and deleting actions does not disturb
  // the loop.
  for (QAction* action : fileMenu.actions()) {
    if (!IsRecentFileAction(action)) continue;
    fileMenu.removeAction(action);
    delete action;
  }
  if (items.empty()) return;
  for (const TMyRecentFiles::MenuItem& item : items)
    fileMenu.insertAction(exit, MakeCommandAction(&fileMenu, item.id, QString::fromStdString(item.text), nullptr,
                                                  onCommand));
  QAction* separator = fileMenu.insertSeparator(exit);
  // The separator is recognised by this property, not by an id, when the next call clears the
  // group.
  separator->setProperty(kRecentFilesSeparator, true);
}

}  // namespace zefa
