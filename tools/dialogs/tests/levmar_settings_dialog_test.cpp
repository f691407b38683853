// The solver settings dialog: set-up from gLevmarSettings, what OK stores from
// typed cells, the Levmar group marked only with "Make default", Cancel after
// a self-test restoring the values of set-up, and the four self-test logs in
// their 2 x 2 tiles (none when the results folder cannot be written).

#include "tools/dialogs/levmar_settings_dialog.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::TypeInto;

class LevmarSettingsDialogTest : public ::testing::Test {
 protected:
  LevmarSettingsDialogTest() : saved_(gLevmarSettings), savedFolder_(gFitResultsFolder) {
    gLevmarSettings = {{1e-3, 1e-15, 1e-15, 1e-20, 1e-6}, 1000, 1, 4};
    gChangedOptionGroups2 = 0;
  }
  ~LevmarSettingsDialogTest() override {
    gLevmarSettings = saved_;
    gFitResultsFolder = savedFolder_;
    gChangedOptionGroups2 = 0;
  }
  // Types the texts, then presses the button (OK by default) on the open
  // dialog; a dialog that refused the texts is cancelled.
  static int Run(const std::vector<std::pair<int, const char*>>& typed, bool makeDefault, int button = kIdOk) {
    TOpticFitSettingsDlg dialog(nullptr);
    QTimer::singleShot(0, [&] {
      for (const auto& [id, text] : typed) TypeInto(dialog, id, text);
      dialog.SetChecked(kLevmarMakeDefault, makeDefault);
      ClickControl(dialog, button);
      if (dialog.isVisible()) ClickControl(dialog, kIdCancel);
    });
    return dialog.Execute();
  }

  LevmarSettings saved_;
  std::string savedFolder_;
};

TEST_F(LevmarSettingsDialogTest, ShowsTheSettings) {
  TOpticFitSettingsDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kLevmarIterationsEdit), "1000");
  EXPECT_EQ(dialog.Text(kLevmarExampleEdit), "4");
  EXPECT_EQ(dialog.Text(kLevmarOptionFirst), "1.00e-03");
  EXPECT_EQ(dialog.Text(kLevmarOptionFirst + 3), "1.00e-20");
  EXPECT_TRUE(dialog.IsChecked(kLevmarBoundsCheck));
  EXPECT_FALSE(dialog.IsChecked(kLevmarMakeDefault));
  EXPECT_EQ(dialog.windowTitle(), "Levmar minimization settings");
  testing_support::SaveRenderings(dialog, "levmar_settings");
}

TEST_F(LevmarSettingsDialogTest, OkStoresWhatWasTyped) {
  struct Case {
    int id;
    const char* text;
    double stored;
  } cases[] = {
      {kLevmarIterationsEdit, "100000", 100000}, {kLevmarIterationsEdit, "1", 1},  {kLevmarIterationsEdit, "25", 25},
      {kLevmarExampleEdit, "99", 15},      {kLevmarExampleEdit, "-3", 0},    {kLevmarOptionFirst + 1, "1e-17", 1e-17},
      {kLevmarOptionFirst + 4, "-1e-6", -1e-6}, {kLevmarOptionFirst, "2.5E+1", 25},
  };
  for (const Case& c : cases) {
    gLevmarSettings = {{1e-3, 1e-15, 1e-15, 1e-20, 1e-6}, 1000, 1, 4};
    ASSERT_EQ(Run({{c.id, c.text}}, false), kIdOk);
    const LevmarSettings& s = gLevmarSettings;
    const double stored = c.id == kLevmarIterationsEdit ? s.itmax
                          : c.id == kLevmarExampleEdit  ? s.example
                                                        : s.opts[c.id - kLevmarOptionFirst];
    EXPECT_EQ(stored, c.stored) << c.id << " '" << c.text << "'";
  }
  EXPECT_EQ(gChangedOptionGroups2, 0u);  // memory only
  ASSERT_EQ(Run({{kLevmarIterationsEdit, "7"}}, true), kIdOk);
  EXPECT_EQ(gChangedOptionGroups2, 1u);  // the Levmar group
}

// An option that is no number, or a negative tau or threshold, is refused by
// name and nothing is stored; only delta takes a sign.
TEST_F(LevmarSettingsDialogTest, OkRefusesOptionsOutOfRange) {
  testing_support::ScriptedUser user;
  const struct {
    int id;
    const char* text;
  } cases[] = {{kLevmarOptionFirst, "e"}, {kLevmarOptionFirst, "-1"}, {kLevmarOptionFirst + 3, "-1e-20"}};
  for (const auto& c : cases) {
    gLevmarSettings = {{1e-3, 1e-15, 1e-15, 1e-20, 1e-6}, 1000, 1, 4};
    EXPECT_EQ(Run({{c.id, c.text}, {kLevmarIterationsEdit, "5"}}, false), kIdCancel) << c.text;
    EXPECT_EQ(gLevmarSettings.itmax, 1000) << c.text;
    EXPECT_EQ(gLevmarSettings.opts[c.id - kLevmarOptionFirst], c.id == kLevmarOptionFirst ? 1e-3 : 1e-20);
  }
  ASSERT_EQ(user.Channel().Messages().size(), 3u);
  EXPECT_EQ(user.Channel().Messages().back().text,
            "epsilon 3 must be a number from 0 to 1e+20; \"-1e-20\" was typed.");
  // The iteration count has the range a ".fitset" file's "Niter" has.
  for (const char* iterations : {"0", "100001", "2147483647", "2.5"}) {
    gLevmarSettings = {{1e-3, 1e-15, 1e-15, 1e-20, 1e-6}, 1000, 1, 4};
    EXPECT_EQ(Run({{kLevmarIterationsEdit, iterations}}, false), kIdCancel) << iterations;
    EXPECT_EQ(gLevmarSettings.itmax, 1000) << iterations;
    EXPECT_EQ(user.Channel().Messages().back().text.rfind("Iterations must be a whole number from 1 to 100000", 0),
              0u);
  }
}

TEST_F(LevmarSettingsDialogTest, SelfTestLogsInTilesAndCancelRestores) {
  EXPECT_EQ(LevmarLogTile(0, 1920, 1080).left, 192);
  EXPECT_EQ(LevmarLogTile(0, 1920, 1080).top, 77);
  const Rect last = LevmarLogTile(3, 1920, 1080);
  EXPECT_EQ(last.left, 960);
  EXPECT_EQ(last.top, 539);
  EXPECT_EQ(last.Width(), 768);
  EXPECT_EQ(last.Height(), 462);

  const testing::TempFolder folder;
  gFitResultsFolder = folder.Path();
  TOpticFitSettingsDlg dialog(nullptr);
  std::vector<std::string> logs;
  int windows = 0;
  QTimer::singleShot(0, [&] {
    TypeInto(dialog, kLevmarIterationsEdit, "3");
    ClickControl(dialog, kLevmarRunButton);
    EXPECT_EQ(gLevmarSettings.itmax, 3);  // the run used the edited limit
    logs = dialog.LogFiles();
    windows = static_cast<int>(dialog.findChildren<TListWin*>().size());
    ClickControl(dialog, kIdCancel);
  });
  EXPECT_EQ(dialog.Execute(), kIdCancel);
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(std::filesystem::path(logs[0]).filename(), "LevMar 4 00.log");
  EXPECT_EQ(std::filesystem::path(logs[3]).filename(), "LevMar 4 11.log");
  EXPECT_EQ(windows, 4);
  EXPECT_EQ(gLevmarSettings.itmax, 1000);

  gFitResultsFolder = folder.Path() + "/missing";
  TOpticFitSettingsDlg refused(nullptr);
  refused.show();
  ClickControl(refused, kLevmarRunButton);
  EXPECT_TRUE(refused.LogFiles().empty());
  EXPECT_TRUE(refused.findChildren<TListWin*>().empty());
}

}  // namespace
}  // namespace zefa::ui
