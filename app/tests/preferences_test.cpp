// The Preferences' OK: which refresh commands a change sends, the point count
// the choices select, the threshold text, the work-folder notice and the
// names of chosen start files.

#include "app/preferences.h"

#include <gtest/gtest.h>

#include "platform/ui/command_ids.h"
#include "engine/tests/default_experiment.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

TEST(PreferencePointCounts, SelectTheFirstEntryNotSmallerElseTheDefault) {
  // Each row is count, fallback and expected choice. 100 moves up to 128, while 2000 is beyond the
  // last entry and takes the fallback 128. 0 gives the smallest entry 16, not its fallback 64.
  const std::array<std::array<int, 3>, 5> cases = {{{100, 64, 128}, {16, 64, 16}, {1024, 64, 1024}, {2000, 128, 128},
                                                    {0, 64, 16}}};
  for (const auto& [count, fallback, chosen] : cases) EXPECT_EQ(PointCountChoice(count, fallback), chosen) << count;
}

TEST(PreferenceThreshold, ReadsTheFirstFifteenCharactersAsANumber) {
  EXPECT_DOUBLE_EQ(ParseThreshold("2.5e-3"), 2.5e-3);
  EXPECT_DOUBLE_EQ(ParseThreshold("abc"), 0);
  // The text has 19 digits; the first 15 are 123456789012345 and the rest is dropped.
  EXPECT_DOUBLE_EQ(ParseThreshold("1234567890123456789"), 123456789012345.0);
}

TEST(PreferenceFiles, AFileInsideTheFolderIsKeptWithoutIt) {
  EXPECT_EQ(NameInFolder("/home/user/experiments/run.zcn", "/home/user/experiments"), "run.zcn");
  // Upper and lower case are ignored when the folder is compared, a closing slash makes no
  // difference, and a subfolder stays in the name. A file elsewhere keeps its full path.
  EXPECT_EQ(NameInFolder("/Home/User/Experiments/sub/run.zcn", "/home/user/experiments/"), "sub/run.zcn");
  EXPECT_EQ(NameInFolder("/home/user/other/run.zcn", "/home/user/experiments"), "/home/user/other/run.zcn");
}

class PreferencesTest : public ::testing::Test {
 protected:
  // With charge states off and the simple count in use, the tests know which count is active
  // before they change a choice.
  PreferencesTest() : experiment_(1) {
    gOptions->ChargeStateMode = 0;
    SetPointCount(gSimplePointCount);
  }
  DefaultExperiment experiment_;
  testing_support::ScriptedUser user_;
};

TEST_F(PreferencesTest, UnchangedChoicesSendNothing) {
  EXPECT_TRUE(ApplyPreferences(CurrentPreferences()).empty());
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(PreferencesTest, SwitchingChargeStatesOnSendsOnlyTheReset) {
  PreferenceChoices choices = CurrentPreferences();
  choices.chargeStateMode = 1;
  // These two display choices are changed as well to show that they add no command to the reset.
  choices.showTime = 1 - choices.showTime;
  choices.aaShow = 1 - choices.aaShow;
  EXPECT_EQ(ApplyPreferences(choices), std::vector<int>{kCmResetCalculation});
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_EQ(gDefaultBinCount, gChargeStatePointCount);
}

TEST_F(PreferencesTest, ACountNotInUseChangesNothingAtOnce) {
  gOptions->ChargeStateMode = 1;
  SetPointCount(gChargeStatePointCount);
  PreferenceChoices choices = CurrentPreferences();
  // Picks a count that surely differs from the current one: 256 becomes 512, and anything else
  // becomes 256.
  choices.simplePoints = choices.simplePoints == 256 ? 512 : 256;
  EXPECT_TRUE(ApplyPreferences(choices).empty());
  EXPECT_EQ(gSimplePointCount, choices.simplePoints);
  // The new simple count is stored for later, but the count in use remains that of the charge
  // states.
  EXPECT_EQ(gDefaultBinCount, gChargeStatePointCount);
  gOptions->ChargeStateMode = 0;
}

TEST_F(PreferencesTest, TheCountInUseRefreshesAndClears) {
  PreferenceChoices choices = CurrentPreferences();
  choices.simplePoints = choices.simplePoints == 256 ? 512 : 256;
  // The order is part of the check: the setup and menus are refreshed first, then the calculations
  // cleared.
  EXPECT_EQ(ApplyPreferences(choices), (std::vector<int>{kCmRefreshSetupAndMenus, kCmClearCalculations}));
  EXPECT_EQ(gDefaultBinCount, choices.simplePoints);
}

TEST_F(PreferencesTest, AThresholdThatIsNoNumberIsStoredAsTheSmallest) {
  PreferenceChoices choices = CurrentPreferences();
  choices.threshold = "abc";
  ApplyPreferences(choices);
  // ApplyPreferences does not refuse the text as the dialog's OK does: it reads as 0 and is raised
  // to the smallest threshold.
  EXPECT_DOUBLE_EQ(gOptions->DisplayThreshold, kMinDisplayThreshold);
}

TEST_F(PreferencesTest, AChangedWorkFolderAsksForARestart) {
  const int saved = gWorkInRoot;
  PreferenceChoices choices = CurrentPreferences();
  choices.workInRoot = 1 - saved;
  ApplyPreferences(choices);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and the
  // changed flag would reach later tests.
  gWorkInRoot = saved;
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text,
            "It is necessary to restart ZEFA++ to make effective some of your changes!");
}

}  // namespace
}  // namespace zefa
