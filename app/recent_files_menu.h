#pragma once
// The recent-file items of the File menu: numbered items just above Exit, one
// separator between them and Exit.

#include <QMenu>
#include <vector>

#include "app/command_actions.h"
#include "settings/recent_files.h"

namespace zefa {

// Puts the items (TMyRecentFiles::MenuItems) above the Exit item of the menu,
// with one separator below them when there are any, in place of the items and
// separator an earlier call put there; so it can run each time the File menu
// is about to show. Each item calls onCommand with its id (31990 + entry).
// Nothing happens when the menu has no Exit item.
void PlaceRecentFiles(QMenu& fileMenu, const std::vector<TMyRecentFiles::MenuItem>& items,
                      const CommandCallback& onCommand);

}  // namespace zefa
