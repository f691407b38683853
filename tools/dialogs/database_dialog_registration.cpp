#include "platform/system/user_channel.h"
#include "settings/databases.h"
#include "tools/dialogs/database_dialogs.h"
#include "tools/dialogs/isomer_database_dialog.h"
#include "tools/dialogs/nuclide_database_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Runs the window modally unless its table is missing, which the user is told.
template <class Window>
void RegisterTableWindow(int resourceId, bool (*tableLoaded)(), const char* missing) {
  RegisterDialog(resourceId, [tableLoaded, missing](QWidget* parent, Creglage& nucleus) {
    if (!tableLoaded()) {
      User().MessageBox(missing, "Error!", mb::kIconError);
      return int(kIdCancel);
    }
    Window window(parent, nucleus);
    return window.Execute();
  });
}

}  // namespace

void RegisterDatabaseDialogs() {
  RegisterTableWindow<TDBDlg>(kNuclideDatabaseDialog, [] { return IsDatabaseOpen(gNuclideDatabase); },
                              "Database is not opened!");
  RegisterTableWindow<TDIDlg>(kIsomerDatabaseDialog, [] { return IsDatabaseOpen(gIsomerDatabase); },
                              "Isomer Database is not opened!");
}

}  // namespace zefa::ui
