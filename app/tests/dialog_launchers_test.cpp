// The plain launchers: bound only for registered dialogs, which open on the
// chosen nucleus.

#include "app/dialog_launchers.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "app/command_enablers.h"
#include "app/frame.h"
#include "app/monte_carlo_dialog.h"
#include "app/tests/program_fixture.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dialog_layouts.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/isol_catcher_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;
using testing::ProgramTest;

// Checks how menu commands are tied to dialogs through the registry that maps a resource id to the
// function opening it. The first test fills the registry by hand and binds the launchers to a bare
// command target. The later ones start the whole program and compare its registry, its layouts and
// the enabled state of its commands, then open some dialogs by command.
constexpr int kGoodies = 18859;
constexpr int kGoodiesDialog = 1018;
constexpr int kIsotopes = 18855;
constexpr int kIsotopesDialog = 1016;

TEST(DialogLaunchers, OnlyRegisteredDialogsGetTheirCommand) {
  DefaultExperiment experiment(1);
  // Z = 16 and N = 26 give the code 16 * 1000 + 26 = 16026, which the fake dialog records to show
  // which nucleus it was handed.
  gSelectedNucleus->SetZNQ(16, 26, -1);
  std::vector<int> opened;
  RegisterDialog(kGoodiesDialog, [&opened](QWidget*, Creglage& nucleus) {
    opened.push_back(nucleus.GetZNCode());
    return kIdOk;
  });
  // An empty function counts as not registered. This has to come before the binding, which looks
  // at the registry to decide which commands to bind.
  RegisterDialog(kIsotopesDialog, {});
  CommandTarget target;
  BindDialogLaunchers(target, nullptr);
  EXPECT_FALSE(target.HasCommand(kIsotopes));
  EXPECT_TRUE(target.Command(kGoodies));
  // The registry outlives this test, while the registered function refers to the local vector, so
  // the entry is emptied before the vector goes away.
  RegisterDialog(kGoodiesDialog, {});
  EXPECT_EQ(opened, std::vector<int>{16026});
}

// Every dialog that a menu, a button or a question opens by its resource id
// is registered once the program has started when its layout exists; the
// command of a launcher is enabled exactly when its dialog is registered and
// the command's rule allows it.
class OpenedDialogs : public ProgramTest {};

TEST_F(OpenedDialogs, EveryDialogWithALayoutIsRegisteredAndItsLauncherEnabled) {
  ASSERT_EQ(Start(), 0);
  constexpr int kOpenedByButtonsAndQuestions[] = {
      kProductionInMatterDialog,   kSetupChargeStatesDialog,      kTransmissionStatisticsDialog,
      kAbrasionFissionSettingsDialog, kInitialFissileNucleiDialog, kReactionCharacteristicsDialog,
      kFissionBarrierDialog,       kNuclidePlotTypeDialog,        kExcitationFunctionsRequest,
      kBarrierPotentialPlot,       kEvaporationSettingsDialog,    kBlockArrayDialog,
      kMcIsotopeListDialog,        kMcInputRaysDialog,            8752 /* statistics in matter */,
      21460 /* secondary-reaction range */};
  // Ids are collected and compared once at the end, so a single run names all that lack a
  // registration. An id without a layout is passed over, as there is nothing to open.
  std::string missing;
  for (const int id : kOpenedByButtonsAndQuestions)
    if (FindDialogLayout(id) && !IsDialogRegistered(id)) missing += " " + std::to_string(id);
  for (const DialogLauncher& launcher : DialogLaunchers()) {
    if (FindDialogLayout(launcher.dialog) && !IsDialogRegistered(launcher.dialog))
      missing += " " + std::to_string(launcher.dialog);
    // An equality, so it fails both for a command enabled without a dialog to open and for one
    // left disabled although its dialog and its rule would allow it.
    EXPECT_EQ(App().Frame()->IsCommandEnabled(launcher.command),
              IsDialogRegistered(launcher.dialog) && EnablerAllows(launcher.command, CoreEnablerState(false)))
        << launcher.command;
  }
  EXPECT_EQ(missing, "") << "dialogs with a layout that nothing registers";
}

TEST_F(OpenedDialogs, UtilityCommandsOpenTheirDialogs) {
  ASSERT_EQ(Start(), 0);
  struct Case {
    int command;
    int dialog;
  };
  for (const Case c : {Case{19033, 9900}, Case{18874, 8752}}) {
    // Stays 0 if no dialog comes up, which then fails the comparison with the expected id.
    int shown = 0;
    testing_support::WhenModalShows<Dialog>([&shown](Dialog& dialog) {
      shown = dialog.ResourceId();
      // Ends the modal dialog, without which the command below would not return.
      dialog.reject();
    });
    EXPECT_TRUE(Window().Command(c.command)) << c.command;
    EXPECT_EQ(shown, c.dialog) << c.command;
  }
  // The catcher utility opens modeless.
  constexpr int kCatcherUtility = 11854;
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCatcherUtility));
  App().Frame()->EvCommand(kCatcherUtility);
  const auto opened = testing_support::VisibleWindows<TIsolCatcherDlg>();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_FALSE(opened[0]->isModal());
  opened[0]->close();
  // Lets events still pending after the close be handled before the fixture takes the program
  // down.
  QApplication::processEvents();
}

}  // namespace
}  // namespace zefa::ui
