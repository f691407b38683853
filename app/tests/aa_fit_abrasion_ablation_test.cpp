// The minimisation dialog on the abrasion-ablation model itself: three user
// cross sections of chlorine isotopes from 40Ar on beryllium, a small
// evaporation grid, and a user who must never be asked for the range.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/data_fit_minimization_dialog.h"
#include "app/quiet_abrasion_ablation.h"
#include "app/tests/analysis_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/tests/options_model_source.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fireball.h"
#include "settings/evaporation_settings.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "foundation/compound.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::AnalysisFixture;

// Fails the test on any question to the user.
class SilentUserChannel : public RecordingUserChannel {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    ADD_FAILURE() << "message \"" << text << "\" (" << caption << ")";
    return RecordingUserChannel::MessageBox(text, caption, style);
  }
  RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind) override {
    ADD_FAILURE() << "range question for Z " << Z << ", N " << N;
    return {kIdCancel, 1, kind};
  }
};

// The model as the program uses it, noting the last Z of the cached run and
// the range mode after every recalculation.
class RunNotingModel : public AbrasionAblationFitModel {
 public:
  void Recompute() override {
    AbrasionAblationFitModel::Recompute();
    runLastZ.push_back(gAbraAblaFragmentation ? gAbraAblaFragmentation->LastZ() : -1);
    modes.push_back(gAbrasionAblationRangeMode);
  }
  std::vector<int> runLastZ, modes;
};

class AbrasionAblationFitTest : public AnalysisFixture {
 protected:
  AbrasionAblationFitTest() {
    UseThreeChlorineCrossSections();
    target_.Material() = Compound(4, 100, kMgPerCm2);
    PrefragmentSettings::SetDefaults(gPrefragmentSettings);
    gExcitationModelOptions.method = kGaussianExcitation;
    // A small grid and a light cascade: mean evaporation energies, no
    // fission, no break-up.
    gEvaporationSettings.NPevaporation = 8;
    gEvaporationSettings.EvaporationVelocity = 1;
    gEvaporationChannels[kChannelFission] = gEvaporationChannels[kChannelBreakup] = 0;
    fireball_.Update();
    gFitResultsFolder = results_.Path() + "/";
  }
  ~AbrasionAblationFitTest() override {
    FreeAbrasionAblationRuns();
    InstallUserChannel(std::move(previousChannel_));
  }

  static constexpr int kGaussianExcitation = 2;
  testing::FormulaMasses masses_;
  const testing::OptionsModelSource settings_;  // the runs follow the parameters the fit sets
  testing::TempFolder results_;
  std::unique_ptr<UserChannel> previousChannel_ = InstallUserChannel(std::make_unique<SilentUserChannel>());
  const EvaporationSettingsOverride evaporation_;
  BLOCK_Cible target_{"Target", 4, nullptr};
  ScopedValue<BLOCK_Cible*> targetBlock_{gTargetBlock, &target_};
  Fireball fireball_{&gFireballSettings};
  ScopedValue<Fireball*> fireballPointer_{gFireball, &fireball_};
  ScopedValue<uint8_t> unattended_{gUnattendedRun, 0};
  RunNotingModel model_;
};

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

TEST_F(AbrasionAblationFitTest, FitRunsQuietlyDownToTheLastZ) {
  gLevmarSettings.itmax = 2;  // about fifteen evaluations
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  ClickControl(dialog, kMinShowInitial);
  EXPECT_EQ(dialog.Text(kMinPoints), "3(3)");
  EXPECT_GT(dialog.Fit().InitialTarget(), 0);
  EXPECT_EQ(gAbrasionAblationRangeMode, 1);

  ClickControl(dialog, kMinFit);
  EXPECT_GE(dialog.Fit().Result(), 0);
  EXPECT_GE(dialog.Fit().Evaluations(), 10);
  EXPECT_LT(dialog.Fit().FinalTarget(), dialog.Fit().InitialTarget());
  ASSERT_GE(model_.runLastZ.size(), 11u);
  for (size_t k = 0; k < model_.runLastZ.size(); ++k) {
    EXPECT_EQ(model_.runLastZ[k], 12) << "run " << k;
    EXPECT_EQ(model_.modes[k], kQuietRangeMode) << "run " << k;
  }
  EXPECT_EQ(gAbrasionAblationRangeMode, 1);
  EXPECT_EQ(gAbrasionAblationLastZ, 12);
  EXPECT_EQ(dialog.findChildren<TListWin*>().size(), 1u);
}

// "Evaporation settings" and "Prefragment excit.energy" run their dialogs on
// the setting fragment after the typed values reached the model; OK frees
// the cached model results, and the excitation dialog's coefficients come
// back into the cells.
TEST_F(AbrasionAblationFitTest, ModelSettingsButtonsEditTheModelOfTheFit) {
  RegisterModelDialogs();
  testing_support::RecordingMainWindow mainWindow;
  const ScopedValue<CommandTarget*> target(gMainWindowTarget, &mainWindow);
  Creglage chosen(10, 10, 10);
  const ScopedValue<Creglage*> selected(gSelectedNucleus, &chosen);
  gEvaporationSettings.NPevaporation = 32;
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  const auto clears = [&] { return std::count(mainWindow.commands.begin(), mainWindow.commands.end(), kCmClearModelCaches); };

  TypeInto(dialog, ParameterValueCell(1), "14");
  WhenModalShows<TApfDlg>([](TApfDlg& settings) {
    EXPECT_EQ(settings.EditedNucleus().GetA(), 35);
    EXPECT_EQ(settings.EditedNucleus().GetZ(), 17);
    EXPECT_EQ(gPrefragmentSettings.energyByAbradedMass[1], 14);
    ClickControl(settings, kIdOk);
  });
  ClickControl(dialog, kMinEvaporationSettings);
  const auto afterEvaporation = clears();  // the evaporation window frees them too
  EXPECT_GE(afterEvaporation, 1);
  EXPECT_EQ(chosen.GetA(), 35);

  TypeInto(dialog, ParameterValueCell(4), "9");
  WhenModalShows<TApfExDlg>([](TApfExDlg& excitation) {
    EXPECT_EQ(excitation.EditedNucleus().GetA(), 35);
    EXPECT_EQ(CellDouble(excitation.Text(kSigmaCoefficientFirst + 1)), 9);
    TypeInto(excitation, kEnergyCoefficientFirst + 1, "15.5");
    ClickControl(excitation, kIdOk);
  });
  ClickControl(dialog, kMinExcitationSettings);
  const auto afterExcitation = clears();
  EXPECT_GT(afterExcitation, afterEvaporation);
  EXPECT_EQ(gPrefragmentSettings.energyByAbradedMass[1], 15.5);
  EXPECT_EQ(dialog.Text(ParameterValueCell(1)), "15.50000");

  WhenModalShows<TApfExDlg>([](TApfExDlg& excitation) {
    TypeInto(excitation, kEnergyCoefficientFirst + 1, "17");
    ClickControl(excitation, kIdCancel);
  });
  ClickControl(dialog, kMinExcitationSettings);
  EXPECT_EQ(clears(), afterExcitation);
  EXPECT_EQ(dialog.Text(ParameterValueCell(1)), "15.50000");
  EXPECT_EQ(model_.Parameter(1), 15.5);
}

}  // namespace
}  // namespace zefa::ui
