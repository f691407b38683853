#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"
#include "settings/databases.h"
#include "tools/dialogs/database_dialogs.h"
#include "foundation/ionization.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "tools/dialogs/ion_mass_calculator_dialog.h"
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

// The ion of the calculator: the setting fragment with the charge state of the
// first charge-state stage.
class IonOfSetting : public Celement {
 public:
  IonOfSetting(QWidget* parent, Creglage& nucleus) : Celement(gSettingNucleus ? *gSettingNucleus : nucleus), parent_(parent) {
    const int electrons = gOptions && !gOptions->ChargeStateElectrons.empty() ? gOptions->ChargeStateElectrons[0] : 0;
    Set(GetZ(), GetN(), GetZ() - electrons);
  }
  int Execute() { return TIonisationCalculDlg(parent_, *this).Execute(); }

 private:
  QWidget* parent_;
};

}  // namespace

void RegisterDatabaseDialogs() {
  RegisterTableWindow<TDBDlg>(kNuclideDatabaseDialog, [] { return IsDatabaseOpen(gNuclideDatabase); },
                              "Database is not opened!");
  RegisterTableWindow<TDIDlg>(kIsomerDatabaseDialog, [] { return IsDatabaseOpen(gIsomerDatabase); },
                              "Isomer Database is not opened!");
  RegisterTableWindow<IonOfSetting>(kIonMassCalculatorDialog, [] { return gIonization && gIonization->Status() == 0; },
                                    "Ionisation Database is not opened!");
}

}  // namespace zefa::ui
