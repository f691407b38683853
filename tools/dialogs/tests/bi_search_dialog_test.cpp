// The peak-search window: set-up from "bi.ini", inputs chosen and refused,
// the derived file names, the cells checked at Search, the questions before
// files are replaced, the states of the buttons and the plots of the results.

#include "tools/dialogs/bi_search_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/spectra/bi_settings.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::TypeInto;

// Points the work and spectra folders at a temporary folder, so that settings, spectra and results
// of a test stay there, and answers file dialogs and questions from a script. The folders and
// gBiSettings are global, so each test must leave them as it found them.
class BiSearchWindow : public ::testing::Test {
 protected:
  // The initializers copy the globals before the body replaces the folders; the settings are saved
  // too because the dialog changes gBiSettings.
  BiSearchWindow()
      : savedWork_(gWorkDir), savedSpectra_(gSpectraFolder), savedSettings_(gBiSettings) {
    gWorkDir = folder_.Path();
    gSpectraFolder = folder_.Path();
  }
  // Plot windows opened by a test are separate top-level windows. They are deleted here so that
  // the next test does not count them among its visible graphs.
  ~BiSearchWindow() override {
    for (TGraph* graph : testing_support::VisibleWindows<TGraph>()) delete graph;
    gWorkDir = savedWork_;
    gSpectraFolder = savedSpectra_;
    gBiSettings = savedSettings_;
  }
  // A 32 x 32 plain text spectrum ("x y counts" lines) with one Gaussian peak at (15, 12), 2 channels wide.
  std::string PeakSpectrum() {
    std::string text;
    // One line for each channel, x running fastest. Counts are rounded from a background of 1 plus
    // a peak of 5000: 5001 at (15, 12), and 1 + 5000 * exp(-0.5) = 3034 at (17, 12), one sigma
    // away.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        text += std::to_string(x) + " " + std::to_string(y) + " " +
                std::to_string(std::lround(1 + 5000 * std::exp(-0.5 * (std::pow((x - 15) / 2.0, 2) +
                                                                        std::pow((y - 12) / 2.0, 2))))) +
                "\n";
    return folder_.Write("peak.txt", text);
  }
  // A 64-channel spectrum of "x counts" lines with a background of 1 and a peak of height 900 at
  // channel 30, sigma 2.5. The counts are written as decimals, such as 901.000000 at the top.
  std::string LineSpectrum() {
    std::string text;
    for (int x = 0; x < 64; ++x)
      text += std::to_string(x) + " " + std::to_string(1 + 900 * std::exp(-0.5 * std::pow((x - 30) / 2.5, 2))) + "\n";
    return folder_.Write("line.txt", text);
  }
  // The name must be queued before the click, since the click opens the file dialog that takes it.
  void ChooseInput(TBiDlg& dialog, const std::string& path) {
    user_.Dialogs().QueueFileName(path);
    ClickControl(dialog, kBiBrowseInput);
  }
  bool Enabled(TBiDlg& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  bool Hidden(TBiDlg& dialog, int id) { return testing_support::FindById(dialog, id)->isHidden(); }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  zefa::testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::string savedWork_, savedSpectra_;
  BiSettings savedSettings_;
};

TEST_F(BiSearchWindow, WithoutInputOnlyTheInputControlsActAndQuitWritesTheSettings) {
  // Only two keys are given: the cells for them must show 1.25 and 6, while the sigma and Xmin
  // cells show values that the file does not hold. It must exist before the dialog is built.
  folder_.Write("bi.ini", "[Search]\nsigave=1.25\nminbipeak=6\n");
  TBiDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "BI - dialogue");
  EXPECT_EQ(dialog.Text(kBiSigaveCell), "1.25");
  EXPECT_EQ(dialog.Text(kBiXsigmaCell), "10");
  EXPECT_EQ(dialog.Text(kBiXminCell), "-10000");
  EXPECT_EQ(dialog.Text(kBiMinbipeakCell), "6");
  EXPECT_TRUE(dialog.IsChecked(kBiTwoDimensional));
  for (int id : std::initializer_list<int>{kBiOneDimensional, kBiTwoDimensional, kBiBrowseInput, kIdHelp, kIdCancel})
    EXPECT_TRUE(Enabled(dialog, id)) << id;
  for (int id : {kBiPlotInput, kBiCreateOutput, kBiBrowseOutput, kBiBrowseResult, kBiXminCell, kBiYminCell,
                 kBiLevelCell, kBiSearch, kBiPlotResults, kBiShowResults})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  // Fields without a value hold a single space, not an empty text.
  for (int id : {kBiXSize, kBiXMin, kBiYMax, kBiWordCode, kBiProgressLine, kBiBusy})
    EXPECT_EQ(dialog.Text(id), " ") << id;
  ClickControl(dialog, kIdOk);  // Enter does not close
  EXPECT_TRUE(dialog.isVisible());
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_NE(folder_.Read("bi.ini").find("minbipeak=6"), std::string::npos);
}

TEST_F(BiSearchWindow, UnsupportedInputsAreRefused) {
  TBiDlg dialog(nullptr);
  dialog.show();
  // The same window meets both names in turn, so the first refusal must leave it able to take
  // another input. Each refusal gives one message, hence two afterwards.
  for (const char* name : {"run.spc", "notes.xyz"}) {
    ChooseInput(dialog, folder_.Write(name, "x"));
    EXPECT_FALSE(dialog.InputReady()) << name;
  }
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].text, "This spectr format doesn't support yet. Sorry.");
  EXPECT_EQ(Messages()[0].caption, "\"ZEFA++\" -  Attention!");
  EXPECT_FALSE(Enabled(dialog, kBiSearch));
}

TEST_F(BiSearchWindow, TwoDimensionalSearchChecksTheCellsAsksBeforeReplacingAndPlotsThePeaks) {
  // A folder that differs from the input's, so that the later check proves that choosing a file
  // moves gSpectraFolder to the file's own folder.
  gSpectraFolder = "/";
  TBiDlg dialog(nullptr);
  dialog.show();
  ChooseInput(dialog, PeakSpectrum());
  ASSERT_TRUE(dialog.InputReady());
  EXPECT_EQ(gSpectraFolder, folder_.Path());
  EXPECT_EQ(dialog.Text(kBiInputName), "peak.txt");
  // Both names derive from the input: "b" is added before the extension for the output spectrum,
  // and ".bir" replaces the extension for the peak list.
  EXPECT_EQ(dialog.Text(kBiOutputName), "peakb.txt");
  EXPECT_EQ(dialog.Text(kBiResultName), "peak.bir");
  EXPECT_EQ(dialog.Text(kBiXSize), "32");
  // The limits come from the size of the spectrum: 32 channels give 0 to 31, replacing the -10000
  // seen without input.
  EXPECT_EQ(dialog.Text(kBiXminCell), "0");
  EXPECT_EQ(dialog.Text(kBiYmaxCell), "31");
  EXPECT_EQ(dialog.Text(kBiLevelLabel), "min area of peak2 =");
  EXPECT_FALSE(Enabled(dialog, kBiBrowseOutput));  // "Create output spectrum file" is clear

  // Xmin is valid and Ymin is below the first channel, so the check passes one cell and stops at
  // the next, before a search starts.
  TypeInto(dialog, kBiXminCell, "2");
  TypeInto(dialog, kBiYminCell, "-1");
  ClickControl(dialog, kBiSearch);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Error in the cell \"Ymin\"");
  EXPECT_EQ(Messages()[0].caption, "Be accurately!");
  EXPECT_EQ(gBiSettings.xmin, 2);  // the cells before it keep their new values
  EXPECT_FALSE(dialog.ResultsReady());

  TypeInto(dialog, kBiYminCell, "0");
  // The sigmas are set to the real width of the peak, 2 channels in each direction.
  TypeInto(dialog, kBiXsigmaCell, "2");
  TypeInto(dialog, kBiYsigmaCell, "2");
  ClickControl(dialog, kBiSearch);
  ASSERT_TRUE(dialog.ResultsReady());
  EXPECT_TRUE(Enabled(dialog, kBiShowResults));
  EXPECT_EQ(dialog.Text(kBiBusy), " ");
  // Kept as a number to compare with the count of peaks in the plot below.
  const int reported = std::stoi(dialog.Text(kBiProgressFinal));
  EXPECT_GE(reported, 1);
  // Finding the heading at position 0 means that the file begins with it.
  EXPECT_EQ(folder_.Read("peak.bir").find(" N ,   Area"), 0u);
  testing_support::SaveRenderings(dialog, "bi_search_dialog");

  ClickControl(dialog, kBiPlotResults);
  const std::vector<TGraph*> graphs = testing_support::VisibleWindows<TGraph>();
  ASSERT_EQ(graphs.size(), 1u);
  TGraph& graph = *graphs[0];
  EXPECT_EQ(graph.Mode(), 6);
  EXPECT_EQ(graph.Title(), "peak.txt");
  const std::vector<PlotPeak>& peaks = graph.Plot(0).Peaks();
  EXPECT_EQ(static_cast<int>(peaks.size()), reported);  // as many as were reported
  // Other peaks may be reported too; one of them must lie within half a channel of the true centre
  // (15, 12).
  EXPECT_TRUE(std::any_of(peaks.begin(), peaks.end(), [](const PlotPeak& p) {
    return std::fabs(p.xMean - 15) < 0.5 && std::fabs(p.yMean - 12) < 0.5;
  }));
  EXPECT_EQ(graph.Plot(0).SigmaRings(), 3);
  // In these markers low is the half-width and high the centre: for 2..31 they are (31 - 2) / 2 =
  // 14.5 and (2 + 31) / 2 = 16.5. For Y the window is 0..31, so the centre is 15.5.
  EXPECT_EQ(graph.Plot(0).XMarker().low, 14.5);  // the search window 2..31 as a band
  EXPECT_EQ(graph.Plot(0).XMarker().high, 16.5);
  EXPECT_EQ(graph.Plot(0).YMarker().high, 15.5);
  EXPECT_STREQ(graph.GetNote(0), ("Result file: " + folder_.Path() + "/peak.bir").c_str());
  EXPECT_EQ(std::string(graph.GetNote(2)), "Input: Sx=2.0  Sy=2.0    { 4   10   0.8   0.01 }   { 2   0.3   3  2.3 }");
  // Searching backwards from position 0 tests the start only, so the sum that follows may have any
  // value.
  EXPECT_EQ(std::string(graph.GetNote(1)).rfind("Xsize=32     Ysize=32  Global: Sum=", 0), 0u);

  TypeInto(dialog, kBiSigaveCell, "0.9");  // any change calls for a new search
  EXPECT_FALSE(Enabled(dialog, kBiPlotResults));
  // A recognisable text takes the place of the real peak list. It is still there after the answer
  // "no" only if the search wrote nothing.
  folder_.Write("peak.bir", "kept\n");
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kBiSearch);  // the existing peak list is kept
  EXPECT_EQ(folder_.Read("peak.bir"), "kept\n");
  EXPECT_FALSE(dialog.ResultsReady());
}

TEST_F(BiSearchWindow, TheModelSpectrumMayNotReplaceTheInput) {
  TBiDlg dialog(nullptr);
  dialog.show();
  const std::string input = PeakSpectrum();
  ChooseInput(dialog, input);
  ClickControl(dialog, kBiCreateOutput);
  ASSERT_TRUE(Enabled(dialog, kBiBrowseOutput));
  // The save dialog is made to return the input's own path. The "yes" lets its replace question
  // pass, so the refusal has to come from Search.
  user_.Dialogs().QueueFileName(input);
  user_.Channel().QueueAnswer(kIdYes);  // the save dialog's question
  ClickControl(dialog, kBiBrowseOutput);
  ASSERT_EQ(dialog.Output().FileName(), input);
  ClickControl(dialog, kBiSearch);
  // The first message is the save dialog's question, the second the refusal naming the input.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].text.find(input), std::string::npos);
  EXPECT_FALSE(dialog.ResultsReady());
  // The refusal comes before the peak list is created, so no partial result is left.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/peak.bir"));
}

TEST_F(BiSearchWindow, OneDimensionalInputDisablesTheTwoDimensionalCellsAndPlotsTheModel) {
  TBiDlg dialog(nullptr);
  dialog.show();
  // The dimension is chosen before the file, because the input is read as the kind selected at
  // that time.
  ClickControl(dialog, kBiOneDimensional);
  ChooseInput(dialog, LineSpectrum());
  ASSERT_TRUE(dialog.InputReady());
  EXPECT_EQ(dialog.Text(kBiResultName), "line.bir");
  EXPECT_EQ(dialog.Text(kBiLevelLabel), "min area of peak  =");
  EXPECT_EQ(dialog.Text(kBiYSize), " ");
  for (int id : {kBiYminCell, kBiYmaxCell, kBiYsigmaCell, kBiMinbipeakCell, kBiStepCell, kBiSiglevelCell,
                 kBiStepaveCell, kBiCoefsiCell})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  for (int id : {kBiChainsLabel, kBiProgressChains, kBiProgressFinal}) EXPECT_TRUE(Hidden(dialog, id)) << id;
  // Matches the sigma of the peak written by LineSpectrum().
  TypeInto(dialog, kBiXsigmaCell, "2.5");
  ClickControl(dialog, kBiSearch);
  ASSERT_TRUE(dialog.ResultsReady());
  ClickControl(dialog, kBiPlotResults);
  ClickControl(dialog, kBiPlotInput);
  std::vector<int> modes;
  for (TGraph* graph : testing_support::VisibleWindows<TGraph>()) modes.push_back(graph->Mode());
  // Sorted because the order in which the top-level windows are listed is not fixed; the test only
  // needs one plot of each mode.
  std::sort(modes.begin(), modes.end());
  EXPECT_EQ(modes, (std::vector<int>{5, 7}));
  for (TGraph* graph : testing_support::VisibleWindows<TGraph>())
    EXPECT_EQ(graph->Plot(0).Curves().size(), 1u) << graph->Mode();  // the spectrum, or the model
}

// A user whose Escape poll, run by the search after each row, looks at the window.
class WatchingBiUser : public RecordingUserChannel {
 public:
  // Records the window's texts at each poll and leaves the answer to the base class. Polls are
  // ignored until dialog is set.
  bool EscapePressed() override {
    if (dialog != nullptr) seen.push_back(dialog->Text(kBiBusy) + "|" + dialog->Text(kBiProgressChains));
    return RecordingUserChannel::EscapePressed();
  }
  TBiDlg* dialog = nullptr;
  std::vector<std::string> seen;
};

TEST_F(BiSearchWindow, TheSearchShowsWaitAndItsProgress) {
  TBiDlg dialog(nullptr);
  dialog.show();
  // The input is chosen while the scripted user is still installed, since the file name is queued
  // there; the watcher takes over only for the search.
  ChooseInput(dialog, PeakSpectrum());
  auto owned = std::make_unique<WatchingBiUser>();
  // Taken before the ownership moves into InstallUserChannel(), as owned is null afterwards.
  WatchingBiUser& watcher = *owned;
  watcher.dialog = &dialog;
  auto previous = InstallUserChannel(std::move(owned));
  ClickControl(dialog, kBiSearch);
  // Puts the scripted channel back and receives the watcher in return. The result must be kept:
  // dropping it would destroy the watcher and leave the reference used below dangling.
  const auto watching = InstallUserChannel(std::move(previous));
  ASSERT_FALSE(watcher.seen.empty());
  // Only the first poll is compared, as later ones may show other progress.
  EXPECT_EQ(watcher.seen.front(), "WAIT !|wait");  // chains are not known while rows are searched
  EXPECT_EQ(dialog.Text(kBiBusy), " ");
}

}  // namespace
}  // namespace zefa::ui
