// The Coulomb-fission cross-section request keeps the values entered by hand
// only while the excitation is entered by hand, and the choice of initial
// cross sections; without a target nothing is computed.

#include "commands/fission_plot_requests.h"

#include <gtest/gtest.h>

#include <array>

#include "beamline/beam_line.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "plot/fission_plot_choice.h"
#include "plot/window/fission_plot_dialogs.h"
#include "plot/window/tests/plot_type_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;

// Checks which values the Coulomb-fission request leaves in the global plot settings after its
// dialog is accepted, and that other mechanisms are turned down. The fixture saves those globals,
// installs its own beam and removes the target; Ask then answers one dialog, and the tests read
// the globals afterwards. TearDown restores everything before the base fixture is taken down.
class FissionPlotRequestsTest : public PlotTypeDialogTest {
 protected:
  void SetUp() override {
    PlotTypeDialogTest::SetUp();
    kept_ = {gCoulombFissionPlotManual, gFissionPlotInitial};
    keptValues_ = {gCoulombFissionPlotExcitation, gCoulombFissionPlotDerivative};
    // The global points into this fixture, so TearDown must clear it before the beam is destroyed.
    gProjectile = &beam_;
    savedTarget_ = gTargetBlock;
    gTargetBlock = nullptr;
  }
  void TearDown() override {
    gTargetBlock = savedTarget_;
    gProjectile = nullptr;
    gCoulombFissionPlotManual = kept_[0], gFissionPlotInitial = kept_[1];
    gCoulombFissionPlotExcitation = keptValues_[0], gCoulombFissionPlotDerivative = keptValues_[1];
    PlotTypeDialogTest::TearDown();
  }
  // Answers the dialog in the mode given, with the values typed in manual mode.
  bool Ask(bool manual) {
    // Armed before the request below opens its dialog. The radio button is pressed first, and the
    // two numbers are typed only in manual mode.
    testing_support::WhenModalShows<TFissionPlotDlg>([manual](TFissionPlotDlg& dialog) {
      Press(dialog, manual ? kExcitationManualRadio : kExcitationCalculationRadio);
      if (manual) {
        dialog.SetText(kFissionExcitationEdit, "25");
        dialog.SetText(kFissionDerivativeEdit, "300");
      }
      // Pressed in both modes, which is why the choice of initial cross sections is expected to
      // become 1.
      Press(dialog, kInitialCrossSectionsRadio);
      testing_support::ClickControl(dialog, kIdOk);
    });
    ModelPlotValues values;
    return AskFissionCrossSectionPlot(nullptr, kCoulombFission, type_, range_, values);
  }

  Cproj beam_{92, 146, 92, 500.0, 1.0, kPnA};

 private:
  // Index 0 holds the manual flag and index 1 the initial choice; in the next array they are the
  // excitation and the derivative. SetUp and TearDown must use the same order.
  std::array<int, 2> kept_{};
  std::array<double, 2> keptValues_{};
  BLOCK_Cible* savedTarget_ = nullptr;
};

TEST_F(FissionPlotRequestsTest, CoulombFissionKeepsTheHandValuesOnlyInManualMode) {
  // Both flags start at 0, so the ones found afterwards can only come from the accepted dialog.
  gCoulombFissionPlotManual = 0, gFissionPlotInitial = 0;
  ASSERT_TRUE(Ask(true));
  EXPECT_EQ(gCoulombFissionPlotManual, 1);
  EXPECT_DOUBLE_EQ(gCoulombFissionPlotExcitation, 25);
  EXPECT_DOUBLE_EQ(gCoulombFissionPlotDerivative, 300);
  EXPECT_EQ(gFissionPlotInitial, 1);
  EXPECT_TRUE(user_.Channel().Messages().empty());  // 25 MeV is above the barrier

  // Depends on the first request: 25 and 300 are still stored, and accepting the calculation mode
  // must reset both to 0.
  ASSERT_TRUE(Ask(false));
  EXPECT_EQ(gCoulombFissionPlotManual, 0);
  EXPECT_DOUBLE_EQ(gCoulombFissionPlotExcitation, 0);
  EXPECT_DOUBLE_EQ(gCoulombFissionPlotDerivative, 0);
}

// No dialog answer is armed here, so these mechanisms have to be refused without opening a dialog.
TEST_F(FissionPlotRequestsTest, OtherMechanismsAskNothing) {
  ModelPlotValues values;
  for (int mechanism : {kProjectileFragmentation, kFusionResidue, kIsolMethod})
    EXPECT_FALSE(AskFissionCrossSectionPlot(nullptr, mechanism, type_, range_, values)) << mechanism;
}

}  // namespace
}  // namespace zefa::ui
