// The Preferences window: what it shows of the program's choices, what its
// controls change, and which commands its OK sends the main window.

#include "app/preferences_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <filesystem>
#include <fstream>

#include "platform/ui/command_ids.h"
#include "engine/tests/default_experiment.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_target.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;

class PreferencesDialogTest : public ::testing::Test {
 protected:
  // Charge states are switched off and the simple count put in use, so each test starts from the
  // same mode and can tell which count a change touches. Commands sent to the main window are
  // recorded by mainWindow_.
  PreferencesDialogTest() : experiment_(1), target_(gMainWindowTarget, &mainWindow_) {
    gOptions->ChargeStateMode = 0;
    SetPointCount(gSimplePointCount);
  }
  // Opens the dialog, lets act work on it and closes it with the button.
  void Run(const std::function<void(TOptDlg&)>& act, int closeWith = kIdOk) {
    // A fresh dialog for each run reads the options as they are now. It ends with this scope, even
    // when OK refuses the input.
    TOptDlg dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    act(dialog);
    ClickControl(dialog, closeWith);
  }
  // A click as the user's, wherever the button's text ends.
  static void Click(TOptDlg& dialog, int id) { FindControl<QAbstractButton>(dialog, id)->click(); }
  std::string ComboText(TOptDlg& dialog, int id) { return FindControl<QComboBox>(dialog, id)->currentText().toStdString(); }

  DefaultExperiment experiment_;
  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  // Declared after mainWindow_, so it is destroyed first: the global target is put back before the
  // window it points to is gone.
  ScopedValue<CommandTarget*> target_;
};

TEST_F(PreferencesDialogTest, OkWithoutChangesSendsNothingAndCancelStoresNothing) {
  Run([](TOptDlg&) {});
  EXPECT_TRUE(mainWindow_.commands.empty());
  const int sound = gOptions->Sound;
  // The same click is made twice, once left with Cancel and once with OK, so only the closing
  // button explains the different result. The sound option is a 0 or 1 flag and its change needs
  // no refresh command.
  Run([](TOptDlg& dialog) { Click(dialog, 5656); }, kIdCancel);
  EXPECT_EQ(gOptions->Sound, sound);
  Run([](TOptDlg& dialog) { Click(dialog, 5656); });
  EXPECT_EQ(gOptions->Sound, 1 - sound);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(PreferencesDialogTest, SwitchingChargeStatesOnSendsOnlyTheReset) {
  Run([](TOptDlg& dialog) {
    Click(dialog, 645);
    Click(dialog, 1646);
  });
  // The vector must match exactly: no separate refresh or clearing may accompany the reset.
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  gOptions->ChargeStateMode = 0;
}

TEST_F(PreferencesDialogTest, PointCountsShowTheFirstEntryNotSmaller) {
  // 100 is not in the list, so the next larger entry, 128, is shown. The 5000 below is larger than
  // the list's entries, and the default 64 is shown instead.
  const ScopedValue<int> simple(gSimplePointCount, 100);
  const ScopedValue<int> wedge(gWedgePointCount, 5000);
  Run([this](TOptDlg& dialog) {
    EXPECT_EQ(ComboText(dialog, 1639), "128");
    EXPECT_EQ(ComboText(dialog, 1642), "64");
    FindControl<QComboBox>(dialog, 1638)->setCurrentIndex(0);  // with charge states: not in use
  });
  EXPECT_EQ(gChargeStatePointCount, 16);
  // OK stores what the lists show, even where the user touched nothing: 5000 has become 64.
  EXPECT_EQ(gWedgePointCount, 64);
  // The count in use became 128: the setup and the results are refreshed.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshSetupAndMenus, kCmClearCalculations}));
}

// 0 is kept above as the smallest; a negative rate or no number is refused by OK and stores nothing.
TEST_F(PreferencesDialogTest, AThresholdIsANonNegativeRate) {
  // A stored value of 7 marks a refused input. The option is set to 7 before each run, so finding
  // it unchanged means that OK stored nothing.
  const struct { const char* typed; double stored; } cases[] = {
      {"2.5e-3", 2.5e-3}, {"0", kMinDisplayThreshold}, {"-1", 7}, {"abc", 7}};
  for (const auto& c : cases) {
    gOptions->DisplayThreshold = 7;
    // Messages of an earlier case would otherwise count as a refusal of this one.
    user_.Channel().Clear();
    Run([&c](TOptDlg& dialog) { testing_support::TypeInto(dialog, 648, c.typed); });
    EXPECT_DOUBLE_EQ(gOptions->DisplayThreshold, c.stored) << c.typed;
    const bool refused = c.stored == 7;
    EXPECT_EQ(!user_.Channel().Messages().empty(), refused) << c.typed;
    if (refused) {
      EXPECT_NE(user_.Channel().Messages().back().text.find("Calculation threshold"), std::string::npos);
    }
  }
}

TEST_F(PreferencesDialogTest, AReadOnlyProgramFolderDisablesTheWorkFolderChoice) {
  for (const bool writable : {false, true}) {
    // Lives for one round only, so the flag is back at its real value before the next round sets
    // it.
    const ScopedValue<bool> folder(gProgramDirWritable, writable);
    Run([writable](TOptDlg& dialog) {
      EXPECT_EQ(FindControl<QLabel>(dialog, 8670)->text(), writable ? "Yes" : "No");
      EXPECT_EQ(FindById(dialog, 8671)->isEnabled(), writable);
      EXPECT_EQ(FindById(dialog, 8672)->isEnabled(), writable);
    });
  }
}

TEST_F(PreferencesDialogTest, FileSettingsOnlyForCrossSectionsFromAFile) {
  // Both choices are clicked in one dialog, so the control has to follow each click at once and
  // not only when the dialog opens. The last click, 642, is what OK stores as 0.
  Run([](TOptDlg& dialog) {
    Click(dialog, 643);
    EXPECT_TRUE(FindById(dialog, 5665)->isEnabled());
    Click(dialog, 642);
    EXPECT_FALSE(FindById(dialog, 5665)->isEnabled());
  });
  EXPECT_EQ(gOptions->CrossSectionFitFile, 0);
}

TEST_F(PreferencesDialogTest, ABrowsedStartFileInsideItsFolderIsStoredWithoutIt) {
  const ScopedValue<std::string> folder(gConfigFolder, (testing::RunFolder() / "config").string());
  // Set to its own value merely to have it restored, since the OK below replaces the default file
  // name.
  const ScopedValue<std::string> start(gDefaultConfigFile, gDefaultConfigFile);
  std::filesystem::create_directories(gConfigFolder);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog can pick it.
  std::ofstream(gConfigFolder + "/run.zcn") << "Version 6.0.0\n";
  user_.Dialogs().QueueFileName(gConfigFolder + "/run.zcn");
  Run([](TOptDlg& dialog) {
    ClickControl(dialog, 1645);
    EXPECT_EQ(FindControl<QLabel>(dialog, 1644)->text(), "run.zcn");
  });
  EXPECT_EQ(gDefaultConfigFile, "run.zcn");
}

// A rendering for a look: build/test/renderings/preferences*.png.
TEST_F(PreferencesDialogTest, Renders) {
  // Closed with Cancel, so drawing the pictures stores no preferences.
  Run([](TOptDlg& dialog) { testing_support::SaveRenderings(dialog, "preferences"); }, kIdCancel);
}

}  // namespace
}  // namespace zefa::ui
