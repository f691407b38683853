// The settings dialog of the E* vs. sigma matrix: the conditions, the local
// line and last Z, what OK stores, Cancel, and command 19036 running the
// matrix with the settings typed.

#include "app/data_fit_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "app/analysis_dialog_parts.h"
#include "app/data_fit_commands.h"
#include "app/data_fit_conditions.h"
#include "app/excitation_matrix.h"
#include "app/tests/analysis_fixture.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::AnalysisFixture;
using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Opens the matrix settings dialog over the fixture's globals, works its controls as a user would
// and checks which globals changed. Commands that the dialog sends to the main window go to a
// recorder, which the constructor installs and the destructor removes, so the global pointer does
// not outlive it. Tests that need only the shown state call show(), while those that need the
// result of OK or Cancel go through Execute, which blocks until the dialog ends.
class DataFitDialogTest : public AnalysisFixture {
 protected:
  DataFitDialogTest() { gMainWindowTarget = &mainWindow_; }
  ~DataFitDialogTest() override { gMainWindowTarget = nullptr; }

  // Types into the cells, then presses the button.
  static int Run(const std::vector<std::pair<int, const char*>>& typed, int button = kIdOk) {
    TDataFitDlg dialog(nullptr);
    // The timer is queued before Execute because Execute does not return while the dialog is up;
    // the typing then runs inside its event loop. Capturing by reference is sound since the dialog
    // and the arguments live until Execute returns.
    QTimer::singleShot(0, [&] {
      for (const auto& [id, text] : typed) TypeInto(dialog, id, text);
      ClickControl(dialog, button);
    });
    return dialog.Execute();
  }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
};

bool OkEnabled(Dialog& dialog) { return testing_support::FindControl<QPushButton>(dialog, kIdOk)->isEnabled(); }

TEST_F(DataFitDialogTest, EachFailingConditionDisablesTheAnalysis) {
  for (int k = 0; k < kAnalysisConditionCount; ++k) {
    const ProgramOptions kept = *gOptions;
    BreakCondition(k);
    TDataFitDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(OkEnabled(dialog)) << k;
    EXPECT_EQ(dialog.Text(kAnalysisErrorLine), AnalysisConditionError(k + 1));
    ClickControl(dialog, kAnalysisMakeConditions);
    // The button repairs the breaks at index 0 to 2, so OK comes back for them. At index 3 the
    // store is at fault, OK stays disabled and the message for condition 4 remains.
    EXPECT_EQ(OkEnabled(dialog), k < 3) << k;
    EXPECT_EQ(dialog.Text(kAnalysisErrorLine), k < 3 ? "" : AnalysisConditionError(4));
    *gOptions = kept;
    FillStore();
  }
  // One reset is sent per press over the four rounds, including the last, where the repair leaves
  // condition 4 failing.
  EXPECT_EQ(mainWindow_.commands, std::vector<int>(4, kCmResetCalculation));
  TDataFitDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(OkEnabled(dialog));
  EXPECT_TRUE(dialog.Text(kAnalysisErrorLine).empty());
}

TEST_F(DataFitDialogTest, LocalLineAndLastZAtSetUp) {
  struct Case {
    int kind;
    int value;
    int lastZ;
    const char* line;
    const char* shownZ;
  } cases[] = {
      {7, kUnsetLowerLimit, 12, "Z = 17", "12"},
      {kPlotIsotopes, 11, 20, "Z = 11", "11"},
      {kPlotIsotopes, 11, 0, "Z = 11", "1"},
      {kPlotIsobars, 36, 19, "A = 36", "1"},
  };
  for (const Case& c : cases) {
    gLocalLineKind = c.kind;
    gLocalLineValue = c.value;
    gAbrasionAblationLastZ = c.lastZ;
    TDataFitDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Text(kAnalysisLineText), c.line);
    EXPECT_EQ(dialog.Text(kAnalysisLastZ), c.shownZ);
  }
  // No case assigns the second value, and lines at 11 and 36 leave it at 17 when the dialog merely
  // opens.
  EXPECT_EQ(gLocalLineValue2, 17);
}

TEST_F(DataFitDialogTest, ChangeWritesTheLineTheAnalysisUses) {
  TDataFitDlg dialog(nullptr);
  dialog.show();
  // The handler has to be set up before the click, because the click opens a modal dialog and
  // returns only after that one is closed.
  WhenModalShows<TPlotCS2Dlg>([](TPlotCS2Dlg& line) {
    TypeInto(line, kLowerLimitEdit, "11");
    ClickControl(line, kIdOk);
  });
  ClickControl(dialog, kAnalysisChangeLine);
  EXPECT_EQ(gLocalLineValue, 11);
  EXPECT_EQ(gLocalLineValue2, 11);
  EXPECT_EQ(dialog.Text(kAnalysisLineText), "Z = 11");
  EXPECT_EQ(LocalFitLine().value, 11);
}

TEST_F(DataFitDialogTest, OkStoresTheGridWeightsAndLastZ) {
  struct Case {
    const char* min;
    const char* max;
    const char* points;
    double storedMin, storedMax;
    int storedPoints;
  } cases[] = {
      {"12", "12", "9", 12, 13, 9}, {"12", "12", "1", 12, 12, 1}, {"30", "10", "5", 10, 30, 5}, {"8", "16", "0", 8, 8, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({{kDataFitEnergyMin, c.min}, {kDataFitEnergyMin + 1, c.max}, {kDataFitEnergyMin + 2, c.points}}),
              kIdOk);
    EXPECT_EQ(gDataFitSettings.energyMin, c.storedMin) << c.min << ".." << c.max << " " << c.points;
    EXPECT_EQ(gDataFitSettings.energyMax, c.storedMax) << c.min << ".." << c.max << " " << c.points;
    EXPECT_EQ(gDataFitSettings.energyPoints, c.storedPoints);
  }
  // OK alone stores the settings for the session and flags no option group; the flag is expected
  // below, where the make-default box is checked.
  EXPECT_EQ(gChangedOptionGroups, 0u);
  TDataFitDlg dialog(nullptr);
  QTimer::singleShot(0, [&] {
    TypeInto(dialog, kAnalysisWeightFirst + 2, "1.5");
    dialog.SetChecked(kAnalysisDivide, false);
    dialog.SetChecked(kAnalysisMakeDefault, true);
    TypeInto(dialog, kAnalysisLastZ, "10");
    ClickControl(dialog, kIdOk);
  });
  ASSERT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(gDataFitSettings.weights[2], 1.5);
  EXPECT_EQ(gDataFitSettings.divide, 0);
  EXPECT_EQ(gChangedOptionGroups, 1u << kDataFitOptionGroup);
  EXPECT_EQ(gAbrasionAblationLastZ, 10);
}

TEST_F(DataFitDialogTest, CancelReadsNoCell) {
  const DataFitSettings kept = gDataFitSettings;
  // The cells do receive new text before Cancel, so unchanged globals show that the values are
  // taken on OK and not while typing.
  ASSERT_EQ(Run({{kDataFitSigmaMin, "2"}, {kAnalysisWeightFirst, "9"}, {kAnalysisLastZ, "5"}}, kIdCancel), kIdCancel);
  EXPECT_EQ(gDataFitSettings.sigmaMin, kept.sigmaMin);
  EXPECT_EQ(gDataFitSettings.weights, kept.weights);
  EXPECT_EQ(gAbrasionAblationLastZ, 12);
}

TEST_F(DataFitDialogTest, CommandRunsTheMatrixWithTheTypedSettings) {
  const testing::TempFolder results;
  // The slash is needed because the folder is joined to the file names as plain text.
  gFitResultsFolder = results.Path() + "/";
  testing_support::RecordingMainWindow target;
  BindDataFitCommands(target, nullptr, [] { return std::string("/home/user/experiments/argon.zef"); });
  WhenModalShows<TDataFitDlg>([](TDataFitDlg& dialog) {
    // One energy point and one sigma point reduce the matrix to a single cell, which keeps the run
    // short.
    TypeInto(dialog, kDataFitEnergyMin + 2, "1");
    TypeInto(dialog, kDataFitSigmaMin + 2, "1");
    ClickControl(dialog, kIdOk);
  });
  // The qualified call runs the dispatch of CommandTarget itself, so the bound handler is reached
  // even where the recording window overrides Command.
  ASSERT_TRUE(target.CommandTarget::Command(kCmExcitationSigmaMatrix));
  EXPECT_EQ(gDataFitSettings.energyPoints, 1);
  // The log name comes from the experiment's file name without folder and extension: argon.zef
  // gives argon_net.fit.
  EXPECT_EQ(gDataFitLogFile, "argon_net.fit");
  EXPECT_TRUE(std::filesystem::exists(results.Path() + "/argon_net.fit"));
  EXPECT_TRUE(std::filesystem::exists(results.Path() + "/argon_min.fit"));
  EXPECT_EQ(gAbrasionAblationRangeMode, 1);
}

TEST_F(DataFitDialogTest, Renders) {
  TDataFitDlg dialog(nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "data_fit_matrix");
}

}  // namespace
}  // namespace zefa::ui
