/*
 * Drives the secondary reactions dialog as a user would and checks what reaches the global
 * settings and the main window. The fixture saves the globals that the dialog edits, puts a
 * recording window in place of the main window, and restores everything afterwards. The tests
 * cover the values shown at setup, a refused entry, the command sent by Apply, and Cancel after an
 * Apply. A separate table test covers the choice of list index for a number of points.
 */
#include "editors/fission/secondary_reactions_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "editors/fission/tests/press.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class SecondaryReactionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    savedFilter_ = gFragmentFilter;
    savedPoints_ = gSecondaryReactionPoints;
    savedUse_ = gUseSecondaryReactions;
    gMainWindowTarget = &mainWindow_;
    // Mechanism 0 is what makes the dialog edit gFragmentFilter and show the fragmentation mode
    // text.
    gOptions->MainMechanism = 0;
  }
  void TearDown() override {
    // Queued events are handled while the recording window is still the target, before the pointer
    // is cleared.
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    *gOptions = savedOptions_;
    gFragmentFilter = savedFilter_;
    gSecondaryReactionPoints = savedPoints_;
    gUseSecondaryReactions = savedUse_;
  }
  // A choice of the user: the item selected and the list's notification.
  static void Choose(QWidget& dialog, int id, int index) {
    auto* list = FindControl<QComboBox>(dialog, id);
    list->setCurrentIndex(index);
    // QComboBox emits activated for user interaction only, not for setCurrentIndex, so the signal
    // has to be raised by hand.
    emit list->activated(index);
  }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;

 private:
  ProgramOptions savedOptions_;
  SecondaryReactionFilter savedFilter_;
  int savedPoints_ = 0;
  int savedUse_ = 0;
};

TEST(SecondaryPointSizes, FirstSizeNotBelowOrSixtyFour) {
  struct Case {
    int points;
    int index;
  };
  // The sizes double from 16 at index 0: 17 goes up to index 1, 100 to 128 at index 3, and 1024 is
  // the last at index 6. 2000 exceeds them all and falls back to 64 at index 2.
  for (const Case& c : {Case{16, 0}, Case{17, 1}, Case{100, 3}, Case{1024, 6}, Case{2000, 2}})
    EXPECT_EQ(SecondaryPointSizeIndex(c.points), c.index) << c.points;
}

TEST_F(SecondaryReactionsDialogTest, SetupShowsTheStoreAndTheModeFilter) {
  gSecondaryReactionPoints = 100;
  gFragmentFilter.NdeltaTop = 7;
  TSecReactDlg dialog(nullptr);
  dialog.Create();
  EXPECT_EQ(FindControl<QComboBox>(dialog, kSrSizeList)->currentText(), "128");
  EXPECT_EQ(dialog.Text(kSrTopDeltaN), "7");
  EXPECT_EQ(dialog.Text(kSrModeText), "FRAGMENTATION mode");
  EXPECT_EQ(dialog.Text(kSrCountText), "0");
  EXPECT_FALSE(FindControl<QWidget>(dialog, kSrSaveButton)->isEnabled());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kSrApply)->isEnabled());
  testing_support::SaveRenderings(dialog, "secondary_reactions");
  dialog.close();
}

TEST_F(SecondaryReactionsDialogTest, NegativeCellStoresNothingAndKeepsTheDialogOpen) {
  gFragmentFilter.NdeltaTop = 5;
  gFragmentFilter.ZdeltaBot = 6;
  gUseSecondaryReactions = 0;
  TSecReactDlg dialog(nullptr);
  dialog.Create();
  // A valid 9 and a changed check box accompany the bad -3, which shows that one refused cell
  // holds back the whole set.
  TypeInto(dialog, kSrTopDeltaN, "9");
  TypeInto(dialog, kSrBottomDeltaZ, "-3");
  Press(dialog, kSrUseBox);
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Values should be not negative!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Check cells!");
  EXPECT_EQ(gFragmentFilter.NdeltaTop, 5);
  EXPECT_EQ(gFragmentFilter.ZdeltaBot, 6);
  EXPECT_EQ(gUseSecondaryReactions, 0);
  EXPECT_TRUE(mainWindow_.commands.empty());
  dialog.close();
}

TEST_F(SecondaryReactionsDialogTest, SameSizeSendsOnlyTheClearCommand) {
  // 32 is itself a list size, so setup does not round it and Apply sees no change of size.
  gSecondaryReactionPoints = 32;
  TSecReactDlg dialog(nullptr);
  dialog.Create();
  TypeInto(dialog, kSrLineCount, "11");
  EXPECT_TRUE(FindControl<QWidget>(dialog, kSrApply)->isEnabled());
  ClickControl(dialog, kSrApply);
  EXPECT_EQ(gFragmentFilter.ellipse, 11);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmClearCalculations});
  EXPECT_FALSE(FindControl<QWidget>(dialog, kSrApply)->isEnabled());
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SecondaryReactionsDialogTest, CancelRestoresTheModelOfTheLastApply) {
  gOptions->CrossSectionSR = 2;
  TSecReactDlg dialog(nullptr);
  dialog.Create();
  // The model list writes to gOptions at once, before Apply. Apply moves the value that Cancel
  // returns to: 2 at opening, 0 applied, 3 chosen, and Cancel gives 0 rather than 2.
  Choose(dialog, kSrModelList, 0);
  EXPECT_EQ(gOptions->CrossSectionSR, 0);
  ClickControl(dialog, kSrApply);
  Choose(dialog, kSrModelList, 3);
  EXPECT_EQ(gOptions->CrossSectionSR, 3);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->CrossSectionSR, 0);
}

}  // namespace
}  // namespace zefa::ui
