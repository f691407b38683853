// The main road through the dialogs, headless on the default experiment: the
// energy-loss model chosen in the production mechanism dialog drives the next
// rate of the setting fragment, and the first dipole tuned by hand from its
// upstream neighbour takes the rigidity the engine's tuning gives it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// The setting fragment's rate (pps) after a fresh calculation.
double SettingFragmentRate() {
  ClearResults();
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
  const int index = FindResult(*gSelectedNucleus, kMatchNucleus, 0);
  return index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : 0;
}

void ChooseEnergyLossModel(int model) {
  TMechanismDlg dialog(nullptr);
  dialog.show();
  FindControl<QComboBox>(dialog, kEnergyLossCombo)->setCurrentIndex(model);
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(dialog.isVisible());
}

TEST(MainRoadThroughTheDialogs, EnergyLossModelAndHandTunedDipoleDriveTheRate) {
  DefaultExperiment experiment(1);
  testing_support::ScriptedUser user;
  testing_support::RecordingMainWindow mainWindow;
  mainWindow.onCommand = [](int id) {
    if (id == kCmResetCalculation) ClearResults();
  };
  gMainWindowTarget = &mainWindow;

  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  auto* dipole = static_cast<BLOCK_D*>(FindBlockOfKind(kDipoleBlock, 1));
  ASSERT_NE(dipole, nullptr);
  const double tunedRigidity = dipole->MainField();
  const double tunedRate = SettingFragmentRate();
  ASSERT_GT(tunedRate, 0);

  const int defaultModel = gOptions->EnergyLoss;
  ChooseEnergyLossModel(defaultModel == 3 ? 2 : 3);
  EXPECT_NE(SettingFragmentRate(), tunedRate);
  ChooseEnergyLossModel(defaultModel);
  EXPECT_DOUBLE_EQ(SettingFragmentRate(), tunedRate);

  {
    TBrhoDlg dialog(nullptr, *dipole);
    dialog.show();
    TypeInto(dialog, kTunedValueFirst, "1.5");
    EXPECT_DOUBLE_EQ(dipole->MainField(), 1.5);
    ClickControl(dialog, kPreviousButton);
    EXPECT_NEAR(dipole->MainField(), tunedRigidity, 1e-5 * tunedRigidity);
    ClickControl(dialog, kIdOk);
  }
  QApplication::processEvents();
  EXPECT_NEAR(SettingFragmentRate(), tunedRate, 1e-6 * tunedRate);
  gMainWindowTarget = nullptr;
}

}  // namespace
}  // namespace zefa::ui
