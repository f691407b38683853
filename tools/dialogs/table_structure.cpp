/*
 * Writes a table's field listing into the work folder and opens it in a text window, or reports
 * the path if that fails.
 */
#include "tools/dialogs/table_structure.h"

#include <filesystem>

#include "platform/dbase/dbase.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

void ShowTableStructure(const DBF& table, const std::string& fileName) {
  const std::string path = (std::filesystem::path(gWorkDir) / fileName).string();
  // A negative result means no listing, so no window opens.
  if (d_stat(table, path) < 0) {
    User().MessageBox("The structure of the database cannot be written to\n" + path, "Error!", mb::kIconError);
    return;
  }
  (new TListWin(nullptr, path, true))->show();
}

}  // namespace zefa::ui
