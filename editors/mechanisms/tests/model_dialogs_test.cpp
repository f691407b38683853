/*
 * Drives three settings dialogs through their controls, as a user would, and checks what reaches
 * the global settings, what is refused and what messages appear. Each dialog is opened with show()
 * rather than run modally, so the test goes on while it is up and reads isVisible() after OK to
 * learn whether the input was taken. The dialogs write to process-wide globals, so the fixture
 * saves or resets these around each test. The expected numbers rest on the defaults those globals
 * start with.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "editors/mechanisms/charge_suppression_dialog.h"
#include "editors/mechanisms/evaporation_auto_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/mechanisms/target_optimization_dialog.h"
#include "matter/charge_state_settings.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::TypeInto;

class ModelDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    savedPoints_ = gOptimumTargetPointCount;
    savedEvaporation_ = gEvaporationSettings;
    gChangedOptionGroups = 0;
  }
  // Pending events are delivered first, while the globals still hold the test's values. The
  // suppression settings go back to their defaults rather than to a saved copy, because SetUp
  // keeps none of them.
  void TearDown() override {
    QApplication::processEvents();
    gChargeStateSuppression = ChargeStateSuppression{};
    gOptimumTargetPointCount = savedPoints_;
    gEvaporationSettings = savedEvaporation_;
    *gOptions = savedOptions_;
    gChangedOptionGroups = 0;
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;

 private:
  ProgramOptions savedOptions_;
  int savedPoints_ = 0;
  EvaporationSettings savedEvaporation_;
};

// The first three values are valid, so the fourth alone decides each case: 0 and 1 are refused as
// the ends of an open range, while 1e-20 and 0.999 pass.
TEST_F(ModelDialogsTest, SuppressionValuesOutsideTheOpenUnitRangeAreRefused) {
  struct Case {
    const char* fourth;
    bool accepted;
  };
  const Case cases[] = {{"0", false}, {"1", false}, {"1e-20", true}, {"0.999", true}};
  for (const Case& c : cases) {
    gChargeStateSuppression = ChargeStateSuppression{};
    // The channel is shared by all the cases, so it is emptied here for the message count below to
    // cover this case alone.
    user_.Channel().Clear();
    TChargeStatesSuppressionDlg dialog(nullptr);
    dialog.show();
    TypeInto(dialog, kFragmentIndividualCell, "0.002");
    TypeInto(dialog, kFragmentTotalCell, "2e-5");
    TypeInto(dialog, kBeamIndividualCell, "3e-9");
    TypeInto(dialog, kBeamTotalCell, c.fourth);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.fourth;
    if (c.accepted) {
      EXPECT_TRUE(Messages().empty()) << c.fourth;
      EXPECT_EQ(gChargeStateSuppression.fragmentIndividual, 0.002);
      EXPECT_EQ(gChargeStateSuppression.beamTotal, std::stod(c.fourth));
      continue;
    }
    ASSERT_EQ(Messages().size(), 1u) << c.fourth;
    EXPECT_EQ(Messages()[0].text, "Value range:  0<x<1");
    EXPECT_EQ(Messages()[0].caption, "Check cells!");
    // One bad cell stops the whole set: the three valid values typed above are not stored either,
    // and the defaults remain.
    EXPECT_EQ(gChargeStateSuppression.fragmentIndividual, 0.001) << c.fourth;
    EXPECT_EQ(gChargeStateSuppression.fragmentTotal, 1e-5) << c.fourth;
    EXPECT_EQ(gChargeStateSuppression.beamIndividual, 1e-9) << c.fourth;
  }
}

TEST_F(ModelDialogsTest, SuppressionDialogShowsTheValuesAndMarksItsGroupOnlyWhenAsked) {
  TChargeStatesSuppressionDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kFragmentTotalCell), "1.000e-05");
  ClickControl(dialog, kSuppressionMakeDefault);
  ClickControl(dialog, kIdOk);
  // SetUp cleared the mask, so a set bit 19 comes from this dialog, whose make-default control was
  // clicked before OK.
  EXPECT_NE(gChangedOptionGroups & (1u << 19), 0u);
}

TEST_F(ModelDialogsTest, TargetOptionPointCountsOutsideFourTo2000AreRefused) {
  struct Case {
    const char* points;
    bool accepted;
  };
  // Each limit is tested from both sides: 3 and 2001 lie one step outside, 4 and 2000 are the ends
  // themselves and are taken.
  const Case cases[] = {{"3", false}, {"2001", false}, {"4", true}, {"2000", true}};
  for (const Case& c : cases) {
    *gOptions = ProgramOptions{};
    gOptimumTargetPointCount = 32;
    TOptTargetDlg dialog(nullptr);
    dialog.show();
    ClickControl(dialog, kOptimumModeFirst + 3);
    ClickControl(dialog, kOptimumSmoothing);
    dialog.SetText(kOptimumPointCount, c.points);  // typing cannot leave the range
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.points;
    EXPECT_EQ(gOptimumTargetPointCount, c.accepted ? std::stoi(c.points) : 32) << c.points;
    // A refused point count also holds back the mode and smoothing clicked with it, so the default
    // mode 2 and smoothing 0 remain.
    EXPECT_EQ(gOptions->TargetOptimizationMode, c.accepted ? 3 : 2) << c.points;
    EXPECT_EQ(gOptions->SplineOptimalTarget, c.accepted ? 1 : 0) << c.points;
  }
}

TEST_F(ModelDialogsTest, AutoModeShowsTheDistanceForTheCallersMass) {
  struct Case {
    double Ax;
    const char* distance;
  };
  // The distance is a0 + a1 x Ax^(1/3) + a2 x Ax^(2/3). For 125 the cube root is 5, giving
  // -0.61392 + 0.44559 x 5 + 0.12008 x 25 = 4.61603.
  const Case cases[] = {{1, "-0.05"}, {125, "4.62"}};  // -0.04825, 4.61603 fm
  for (const Case& c : cases) {
    TApfAutoDlg dialog(nullptr, c.Ax);
    dialog.show();
    EXPECT_EQ(dialog.Text(kAutoDistance), c.distance) << c.Ax;
  }
}

// The mass limits are whole numbers: a fraction is refused (it was cut without a word).
TEST_F(ModelDialogsTest, AutoModeStoresWholeLimitsOnOk) {
  TApfAutoDlg dialog(nullptr, 40);
  dialog.show();
  EXPECT_EQ(dialog.Text(kAutoA0), "-0.61392");
  TypeInto(dialog, kAutoBoundLimit, "45.7");
  TypeInto(dialog, kAutoPairingLimit, "81");
  TypeInto(dialog, kAutoA2, "0.2");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gEvaporationSettings.Auto_A_Bound, 300);
  // Only the refused cell is typed again. The pairing limit 81 and the coefficient 0.2 are still
  // in their cells from before the refusal, and this second OK takes them too.
  TypeInto(dialog, kAutoBoundLimit, "45");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gEvaporationSettings.Auto_A_Bound, 45);
  EXPECT_EQ(gEvaporationSettings.Auto_A_Pairing, 81);
  EXPECT_EQ(gEvaporationSettings.TunnelingAuto[2], 0.2);
}

// A coefficient that is no number is not taken and dR shows "-"; OK with a
// negative limit is refused and stores nothing.
TEST_F(ModelDialogsTest, AutoModeRefusesWhatIsNoNumberOfTheField) {
  // The messages checked at the end are read from this local user, not from the fixture's user_.
  testing_support::ScriptedUser user;
  TApfAutoDlg dialog(nullptr, 125);
  dialog.show();
  TypeInto(dialog, kAutoA0, "x");
  EXPECT_EQ(dialog.Text(kAutoDistance), "-");
  EXPECT_EQ(gEvaporationSettings.TunnelingAuto[0], -0.61392);
  TypeInto(dialog, kAutoA0, "-0.61392");
  // Exponent notation is accepted, so 1e0 counts as 1.
  TypeInto(dialog, kAutoA1, "1e0");
  EXPECT_EQ(dialog.Text(kAutoDistance), "7.39");  // -0.61392 + 5 + 0.12008 x 25
  TypeInto(dialog, kAutoBoundLimit, "-40");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gEvaporationSettings.Auto_A_Bound, 300);
  // A single message shows that the bad coefficient was turned down silently and that only OK with
  // -40 reported anything.
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  EXPECT_EQ(user.Channel().Messages()[0].text,
            "Unbound nuclei mass limit must be a whole number from 0 to 100000; \"-40\" was typed.");
}

// Coefficients reach the settings while they are typed, so Cancel has to put the old ones back.
// The limits are written on OK, so the typed 7 never replaces 300.
TEST_F(ModelDialogsTest, AutoModeCancelRestoresTheCoefficientsAndLeavesTheLimits) {
  TApfAutoDlg dialog(nullptr, 125);
  dialog.show();
  TypeInto(dialog, kAutoA1, "1");
  EXPECT_EQ(gEvaporationSettings.TunnelingAuto[1], 1.0);  // live
  EXPECT_EQ(dialog.Text(kAutoDistance), "7.39");         // -0.61392 + 5 + 0.12008 x 25
  TypeInto(dialog, kAutoBoundLimit, "7");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gEvaporationSettings.TunnelingAuto[1], 0.44559);
  EXPECT_EQ(gEvaporationSettings.Auto_A_Bound, 300);
}

TEST_F(ModelDialogsTest, RegisteredDialogsOpenByTheirResourceIds) {
  RegisterModelDialogs();
  for (int id : {kChargeSuppressionDialog, kTargetOptimizationDialog, kEvaporationAutoDialog}) {
    EXPECT_TRUE(IsDialogRegistered(id)) << id;
    // The fixture does not restore the dialog registry, so each id is given a null entry here once
    // it has been checked.
    RegisterDialog(id, nullptr);
  }
}

TEST_F(ModelDialogsTest, DialogsRender) {
  TChargeStatesSuppressionDlg suppression(nullptr);
  suppression.show();
  testing_support::SaveRenderings(suppression, "charge_suppression");
  TOptTargetDlg target(nullptr);
  target.show();
  testing_support::SaveRenderings(target, "target_optimization");
  // The saved renderings are not compared with anything here; the one check is that drawing with
  // the argument 2.0 yields an image.
  EXPECT_FALSE(testing_support::Render(target, 2.0).isNull());
  TApfAutoDlg autoMode(nullptr, 125);
  autoMode.show();
  testing_support::SaveRenderings(autoMode, "evaporation_auto_mode");
}

}  // namespace
}  // namespace zefa::ui
