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

// Opens the window modeless, one of its kind, unless its table is missing,
// which the user is told.
template <class Window>
void RegisterTableWindow(int resourceId, bool (*tableLoaded)(), const char* missing) {
  RegisterDialog(resourceId, [tableLoaded, missing, run = ModelessRunner<Window>(resourceId, ModelessCount::kOneAtATime)](
                                 QWidget* parent, Creglage& nucleus) {
    if (!tableLoaded()) {
      User().MessageBox(missing, "Error!", mb::kIconError);
      return int(kIdCancel);
    }
    return run(parent, nucleus);
  });
}

// The ion of the calculator: the setting fragment with the charge state of the
// first charge-state stage.
struct IonOfSetting {
  explicit IonOfSetting(const Creglage& nucleus) : ion(gSettingNucleus ? *gSettingNucleus : nucleus) {
    const int electrons = gOptions && !gOptions->ChargeStateElectrons.empty() ? gOptions->ChargeStateElectrons[0] : 0;
    ion.Set(ion.GetZ(), ion.GetN(), ion.GetZ() - electrons);
  }
  Celement ion;
};

// The calculator on the ion it holds for its whole life.
class IonOfSettingCalculator : private IonOfSetting, public TIonisationCalculDlg {
 public:
  IonOfSettingCalculator(QWidget* parent, Creglage& nucleus)
      : IonOfSetting(nucleus), TIonisationCalculDlg(parent, ion) {}
};

}  // namespace

void RegisterDatabaseDialogs() {
  RegisterTableWindow<TDBDlg>(kNuclideDatabaseDialog, [] { return IsDatabaseOpen(gNuclideDatabase); },
                              "Database is not opened!");
  RegisterTableWindow<TDIDlg>(kIsomerDatabaseDialog, [] { return IsDatabaseOpen(gIsomerDatabase); },
                              "Isomer Database is not opened!");
  RegisterTableWindow<IonOfSettingCalculator>(kIonMassCalculatorDialog, [] { return gIonization && gIonization->Status() == 0; },
                                    "Ionisation Database is not opened!");
}

}  // namespace zefa::ui
