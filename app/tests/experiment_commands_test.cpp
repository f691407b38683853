// The Projectile, Target and Stripper commands: which target dialog a
// mechanism gets, the beam's range of secondary-target daughters after OK,
// and the angles of target and stripper held together after OK.

#include "app/experiment_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <string>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_target_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::WhenModalShows;

// Drives the three dialog commands through real modal dialogs and checks what they leave behind:
// block angles, the daughter range, messages to the user and commands sent to the main window.
// Close arms a handler and runs the command, and the handler presses the given button while the
// dialog is up. The recording window serves as gMainWindowTarget during a test; target_ is
// declared after mainWindow_, so the pointer is put back before the window is destroyed.
class ExperimentCommandsTest : public ::testing::Test {
 protected:
  ExperimentCommandsTest() : experiment_(1), target_(gMainWindowTarget, &mainWindow_) {}
  // Runs the command; the dialog it opens closes with the button, its class recorded.
  std::string Close(void (*command)(QWidget*), int button) {
    std::string shown;
    // Armed before the command runs, since a modal dialog holds command() until it closes. If no
    // dialog comes up, shown stays empty and a comparison with a class name fails.
    WhenModalShows<QDialog>([&shown, button](QDialog& dialog) {
      shown = dialog.metaObject()->className();
      ClickControl(dialog, button);
    });
    command(nullptr);
    return shown;
  }

  DefaultExperiment experiment_;
  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  ScopedValue<CommandTarget*> target_;
};

TEST_F(ExperimentCommandsTest, TheTargetDialogHasFusionDataUnderMechanismsThatUseThem) {
  // The loop below overwrites both options; the scoped values put back what they held before the
  // test, even if it ends early.
  const ScopedValue<int> mechanism(gOptions->MainMechanism, 0);
  const ScopedValue<int> method(gOptions->CrossSectionMethod, 0);
  // The method decides for kProjectileFragmentation: 0 gives the fusion dialog, 1 the plain one.
  // Mechanisms 1 and 7 get the fusion dialog even with method 1, and mechanism 8 the plain one
  // even with method 0.
  const struct {
    int mechanism;
    int method;
    const char* dialog;
  } cases[] = {{kProjectileFragmentation, 0, "zefa::ui::TTargetFusionDlg"},
               {kProjectileFragmentation, 1, "zefa::ui::TTargetDlg"},
               {1, 1, "zefa::ui::TTargetFusionDlg"},
               {7, 1, "zefa::ui::TTargetFusionDlg"},
               {8, 0, "zefa::ui::TTargetDlg"}};
  for (const auto& c : cases) {
    gOptions->MainMechanism = c.mechanism;
    gOptions->CrossSectionMethod = c.method;
    EXPECT_EQ(Close(CmTarget, kIdCancel), c.dialog) << c.mechanism << ' ' << c.method;
  }
  // Five dialogs have been cancelled by now, and none may have sent a request.
  EXPECT_TRUE(mainWindow_.commands.empty());
}

// A Cancel changes no angle; after OK the other block takes the angle with
// the request that judges the results, and the user is told (of a stripper
// only when it has a thickness).
TEST_F(ExperimentCommandsTest, HeldAnglesFollowAnOkWithARequestAndNeverACancel) {
  const ScopedValue<int> held(gOptions->AngleTargetStripper, 1);
  // Unequal angles, so that a copy in either direction would show.
  gTargetBlock->Material().SetAngle(20);
  gStripperBlock->Material().SetAngle(0);
  // Zero thickness is the precondition for the silence checked after the first OK.
  ASSERT_EQ(gStripperBlock->MaterialThickness(), 0);
  Close(CmTarget, kIdCancel);
  Close(CmStripper, kIdCancel);
  EXPECT_EQ(gStripperBlock->Material().GetAngle(), 0);
  EXPECT_EQ(gTargetBlock->Material().GetAngle(), 20);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  EXPECT_TRUE(mainWindow_.commands.empty());

  Close(CmTarget, kIdOk);
  EXPECT_EQ(gStripperBlock->Material().GetAngle(), 20);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
  EXPECT_TRUE(user_.Channel().Messages().empty());  // no stripper to speak of

  gStripperBlock->Material().SetThicknessValue(10);
  // Both blocks stand at 20 after the first OK, so a new value is needed to see the second copy.
  gTargetBlock->Material().SetAngle(25);
  Close(CmTarget, kIdOk);
  EXPECT_EQ(gStripperBlock->Material().GetAngle(), 25);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Angle of stripper has been changed!");

  gStripperBlock->Material().SetAngle(30);
  // Drops the requests of the target dialogs, so that the last command seen below comes from the
  // stripper dialog.
  mainWindow_.commands.clear();
  Close(CmStripper, kIdOk);
  EXPECT_EQ(gTargetBlock->Material().GetAngle(), 30);
  ASSERT_FALSE(mainWindow_.commands.empty());
  EXPECT_EQ(mainWindow_.commands.back(), kCmClearCalculations);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Angle of target has been changed!");
}

TEST_F(ExperimentCommandsTest, AnglesHeldApartStayApart) {
  const ScopedValue<int> held(gOptions->AngleTargetStripper, 0);
  gTargetBlock->Material().SetAngle(20);
  gStripperBlock->Material().SetAngle(0);
  Close(CmTarget, kIdCancel);
  Close(CmStripper, kIdCancel);
  EXPECT_EQ(gStripperBlock->Material().GetAngle(), 0);
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(ExperimentCommandsTest, ProjectileOkSetsTheDaughterRangeToTheBeamAndCancelKeepsAll) {
  // A marker range with lastZ 5, which must survive the Cancel and give way to the beam's Z on OK.
  gSecondaryTargetOptions.daughterRange = NucleusRange(3, 4, 5, 6);
  const int beam = gProjectile->GetZNCode();
  Close(CmBeam, kIdCancel);
  EXPECT_EQ(gProjectile->GetZNCode(), beam);
  EXPECT_EQ(gSecondaryTargetOptions.daughterRange.lastZ, 5);
  EXPECT_TRUE(mainWindow_.commands.empty());

  SetNuclideState(*gProjectile, kStateStable);
  EXPECT_EQ(Close(CmBeam, kIdOk), "zefa::ui::TBeamDlg");
  // After OK the range runs from Z 1, N 0 up to the beam's own Z and N.
  const NucleusRange& range = gSecondaryTargetOptions.daughterRange;
  EXPECT_EQ(range.firstZ, 1);
  EXPECT_EQ(range.firstN, 0);
  EXPECT_EQ(range.lastZ, gProjectile->GetZ());
  EXPECT_EQ(range.lastN, gProjectile->GetN());
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
}

}  // namespace
}  // namespace zefa::ui
