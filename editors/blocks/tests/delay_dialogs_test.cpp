/*
 * Drives the delay block's dialog, the efficiency file dialog it opens and the plot of a rate
 * curve, all against one block that the fixture adds before each test. Bounds typed and groups
 * switched in the main dialog reach the block at once, so the tests read both the controls and the
 * block's regions. OK checks the ranges and sends commands to the main window, while Cancel puts
 * back uses, masses, values and files. The file dialog works apart from its region and writes to
 * it on OK only.
 */
#include "editors/blocks/delay_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/command_ids.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The rate group is the third, hence two group steps. Adding the class r, 0 to 2, gives the button
// of that class, so kRateFile + 1 is 3311.
constexpr int kRateFile = kDelayUse + 2 * kDelayGroupStep + kDelayValueOffset;  // 3310
constexpr int kRatePlot = kDelayUse + 2 * kDelayGroupStep + kDelayPlotOffset;   // 3320

// The first line holds the row count and a log flag each for rate and efficiency. The rows differ
// in separator on purpose: a blank, a comma and a tab, the last with trailing text that must be
// ignored. With the rate flag at 1, the first column is already an exponent: 4 stands for 10^4
// pps.
const std::vector<std::string> kGoodTable = {"3 1 0   rows, log10 yield, linear efficiency", "2 0.9", "3, 0.6",
                                             "4\t0.2  at 10^4 pps"};

class DelayDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    // The cast below is unchecked, so the kind given to Add must be the one that creates a
    // BLOCK_Delay.
    BlockDialogTest::SetUp();
    delay_ = static_cast<BLOCK_Delay*>(Add(kDelayBlock, "Delay1"));
  }
  EfficiencyRegion& RateRegion(int r) { return delay_->Region(kRateEfficiencyTable, r); }
  // Gives class r of the rate group the file name, loaded.
  void GiveRateFile(int r, const std::string& name) {
    // The region gets the bare name while Load gets the full path, as for a file kept inside the
    // scratch folder. The assertion needs a function returning void, and its failure ends this
    // helper only.
    const std::string path = WriteFile(name, kGoodTable);
    RateRegion(r).file.SetFileName(name);
    ASSERT_EQ(RateRegion(r).file.Load(path), kEfficiencyLoaded);
  }
  // isHidden tells whether the control itself was hidden, whatever the state of its parents. Both
  // helpers use the found control without a check, so the id must exist in the dialog.
  bool Shown(QWidget& dialog, int id) { return !FindById(dialog, id)->isHidden(); }
  bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }

  BLOCK_Delay* delay_ = nullptr;
};

// Only the survival group is switched on beforehand, so its cells are shown while those of the
// regular efficiency group stay hidden or disabled until box 3200 is clicked.
TEST_F(DelayDialogTest, ShowsTheBlockAndEchoesBoundsAsTyped) {
  delay_->SetAvailable(kSurvivalTable, true);
  TDelayDlg dialog(nullptr, *delay_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Delay1");
  EXPECT_EQ(dialog.Text(3101), "50");
  EXPECT_EQ(dialog.Text(3106), "150");
  EXPECT_EQ(dialog.Text(3110), "1e-6");
  EXPECT_EQ(dialog.Text(3212), "100");
  EXPECT_FALSE(Shown(dialog, 18590));
  EXPECT_FALSE(Shown(dialog, 18520));
  EXPECT_TRUE(Shown(dialog, 3110));
  EXPECT_FALSE(Shown(dialog, 3210));  // efficiency group not used
  EXPECT_FALSE(Enabled(dialog, 3201));

  // The 7 was still a number before the x came, which is why the block holds 7 while the echo in
  // 3105 shows a dash.
  TypeInto(dialog, 3101, "7x2");  // no mass number: the block keeps the last one typed
  EXPECT_EQ(dialog.Text(3105), "-");
  EXPECT_EQ(delay_->Region(kSurvivalTable, 0).massNumber, 7);
  TypeInto(dialog, 3101, "72");
  EXPECT_EQ(dialog.Text(3105), "72");
  EXPECT_EQ(delay_->Region(kSurvivalTable, 0).massNumber, 72);
  ClickControl(dialog, 3200);
  EXPECT_TRUE(delay_->IsAvailable(kRegularEfficiencyTable));  // at once
  EXPECT_TRUE(Shown(dialog, 3210));
  EXPECT_TRUE(Enabled(dialog, 3206));
  dialog.reject();
}

// Covers the three states of a class: no file, a loaded file, and a name without a curve. The name
// alone must not enable the plot button.
TEST_F(DelayDialogTest, RateButtonsFollowUseAndFiles) {
  delay_->SetAvailable(kRateEfficiencyTable, true);
  GiveRateFile(1, "medium.eff");
  RateRegion(2).file.SetFileName("unloaded.eff");
  TDelayDlg dialog(nullptr, *delay_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRateFile), "---");
  EXPECT_EQ(dialog.Text(kRateFile + 1), "medium.eff");
  const bool plotEnabled[] = {false, true, false};  // only a loaded curve can be plotted
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Enabled(dialog, kRatePlot + r), plotEnabled[r]) << r;
  // The box was on, so this click switches the group off and hides its buttons. The second click
  // must bring them back with the loaded curve of class 1 still ready to plot.
  ClickControl(dialog, 3300);
  for (int r = 0; r < 3; ++r) {
    EXPECT_FALSE(Shown(dialog, kRateFile + r));
    EXPECT_FALSE(Shown(dialog, kRatePlot + r));
  }
  ClickControl(dialog, 3300);
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(Shown(dialog, kRatePlot + r));
  EXPECT_TRUE(Enabled(dialog, kRatePlot + 1));
  dialog.reject();
}

// Each case opens a new dialog on the same block and changes one cell. The limits 0 and 100
// themselves are accepted; just beyond them OK keeps the dialog open and gives one message naming
// the quantity, its range and the text typed.
TEST_F(DelayDialogTest, OkRefusesNegativeTimesAndEfficienciesOutsidePercent) {
  const struct {
    int cell;
    const char* text;
    bool accepted;
    const char* refusal;
  } cases[] = {{3110, "-1e-3", false, "Time must be a number from 0 to 1e+20 s; \"-1e-3\" was typed."},
               {3211, "100.5", false, "Efficiency must be a number from 0 to 100 %; \"100.5\" was typed."},
               {3212, "-2", false, "Efficiency must be a number from 0 to 100 %; \"-2\" was typed."},
               {3112, "2.5e-3", true, ""},
               {3210, "0", true, ""},
               {3211, "100", true, ""}};
  for (int group = 0; group < 3; ++group) delay_->SetAvailable(group, true);
  for (const auto& c : cases) {
    // The main window is shared by the cases, so commands left by an earlier accepted case must go
    // before the exact list is compared.
    mainWindow_.commands.clear();
    TDelayDlg dialog(nullptr, *delay_);
    dialog.show();
    TypeInto(dialog, c.cell, c.text);
    // Counted after typing, so that exactly one message can be put down to the click on OK.
    const std::size_t told = Messages().size();
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.text;
    if (!c.accepted) {
      ASSERT_EQ(Messages().size(), told + 1);
      EXPECT_EQ(Messages().back().text, c.refusal);
      EXPECT_EQ(Messages().back().caption, "Delay1");
      dialog.reject();
      continue;
    }
    // The cell number leads back to the region: 3112 gives (3112 - 3100) / 100 = 0 for the group
    // and 3112 % 10 = 2 for the class.
    const int group = (c.cell - kDelayUse) / kDelayGroupStep;
    EXPECT_DOUBLE_EQ(delay_->Region(group, c.cell % 10).value, std::stod(c.text));
    // Pending events run first, so that commands posted rather than sent directly are counted as
    // well.
    QApplication::processEvents();
    EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshSetupPanel, kCmClearCalculations}));
  }
}

// One change of each sort is made before Cancel: a group switched on, a mass, a value and a file.
// The file is the hard one, as the inner dialog has already been closed with OK and has written to
// the region.
TEST_F(DelayDialogTest, CancelRestoresUseBoundsValuesAndFiles) {
  GiveRateFile(0, "old.eff");
  const std::string fresh = WriteFile("new.eff", kGoodTable);
  delay_->SetAvailable(kRateEfficiencyTable, true);
  TDelayDlg dialog(nullptr, *delay_);
  dialog.show();
  ClickControl(dialog, 3100);
  ClickControl(dialog, 3200);
  TypeInto(dialog, 3202, "160");
  TypeInto(dialog, 3211, "55");
  // The handler is set before the button is clicked, because a modal dialog holds the click until
  // it closes. The file name is likewise queued before Open asks for it.
  WhenModalShows<TDelayFileDlg>([&](TDelayFileDlg& files) {
    user_.Dialogs().QueueFileName(fresh);
    ClickControl(files, kEfficiencyOpen);
    ClickControl(files, kIdOk);
  });
  ClickControl(dialog, kRateFile);
  EXPECT_EQ(RateRegion(0).file.Name(), "new.eff");  // inside the folder: by name
  EXPECT_EQ(dialog.Text(kRateFile), "new.eff");
  EXPECT_TRUE(delay_->IsAvailable(kSurvivalTable));
  EXPECT_EQ(delay_->Region(kRegularEfficiencyTable, 1).massNumber, 160);
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(delay_->IsAvailable(kSurvivalTable));
  EXPECT_FALSE(delay_->IsAvailable(kRegularEfficiencyTable));
  EXPECT_EQ(delay_->Region(kRegularEfficiencyTable, 1).massNumber, 150);
  EXPECT_EQ(delay_->Region(kRegularEfficiencyTable, 1).value, 100);
  EXPECT_EQ(RateRegion(0).file.Name(), "old.eff");
  // The name alone would not do: the curve must come back too, or the class could no longer be
  // plotted.
  EXPECT_TRUE(RateRegion(0).file.HasCurve());
}

// Adds nothing to its base; it gives the file dialog's tests a suite name of their own.
class DelayFileDialogTest : public DelayDialogTest {};

// Cases in order: a row count of 1, more rows announced than present, a word for a rate, a scale
// flag of -100, and an efficiency of 1.4. A failed load leaves the dialog with no file rather than
// the old one, so OK then clears the region's name.
TEST_F(DelayFileDialogTest, BadFilesAreToldAndNotKept) {
  const struct {
    std::vector<std::string> lines;
    const char* message;
    const char* fault;  // after the file's path
  } cases[] = {{{"1 0 0", "1 0.5"}, "wrong \"number of rows\" value", ""},
               {{"4 0 0", "1 0.5", "2 0.4"}, "n_row parameter > actual row number", ""},
               {{"2 0 0", "1 0.5", "two 0.4"}, "wrong data", ", line 3: the rate is missing or out of range."},
               {{"2 -100 0", "1 0.5", "2 0.4"}, "wrong 1-st string (last arguments)",
                ", line 1: the rate scale flag is missing or out of range."},
               {{"2 0 0", "1 0.5", "2 1.4"}, "wrong data", ", line 3: the efficiency is missing or out of range."}};
  GiveRateFile(0, "old.eff");
  for (const auto& c : cases) {
    const std::string path = WriteFile("bad.eff", c.lines);
    TDelayFileDlg dialog(nullptr, RateRegion(0));
    dialog.show();
    user_.Dialogs().QueueFileName(path);
    ClickControl(dialog, kEfficiencyOpen);
    EXPECT_EQ(Messages().back().text, c.message + (*c.fault ? "\n" + path + c.fault : ""));
    EXPECT_EQ(Messages().back().caption, "bad.eff");
    EXPECT_FALSE(dialog.HasFile());
    EXPECT_EQ(dialog.Text(kEfficiencyFileName), "--- absent ---");
    EXPECT_EQ(dialog.Text(kEfficiencyRows), " ");
    EXPECT_FALSE(Enabled(dialog, kEfficiencyView));
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(RateRegion(0).file.Name(), "");
    // OK has emptied the region, so the good file is put back for the next case to have something
    // to lose.
    GiveRateFile(0, "old.eff");
  }
}

TEST_F(DelayFileDialogTest, ShowsTheFileAndWritesOnOkOnly) {
  GiveRateFile(0, "old.eff");
  // The first parent is the scratch folder and the second the folder above it, so the file lies
  // outside the place where bare names are used.
  const std::string outside =
      (std::filesystem::path(ScratchPath("x")).parent_path().parent_path() / "outside.eff").string();
  // The flags are the reverse of the good table's: linear rate, log10 efficiency. Efficiencies are
  // therefore exponents, and -0.1 means about 0.79.
  std::ofstream(outside) << "2 0 1\n10 -0.1\n100 -0.3\n";
  {
    // Clear followed by Cancel: the dialog shows no file, yet the region must still hold old.eff
    // afterwards.
    TDelayFileDlg dialog(nullptr, RateRegion(0));
    dialog.show();
    EXPECT_EQ(dialog.Text(kEfficiencyFileName), "old.eff");
    EXPECT_EQ(dialog.Text(kEfficiencyRows), "3");
    EXPECT_EQ(dialog.Text(kEfficiencyXScale), "log10");
    EXPECT_EQ(dialog.Text(kEfficiencyYScale), "lin");
    ClickControl(dialog, kEfficiencyClear);
    EXPECT_EQ(dialog.Text(kEfficiencyFileName), "--- absent ---");
    EXPECT_FALSE(Enabled(dialog, kEfficiencyClear));
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(RateRegion(0).file.Name(), "old.eff");
  TDelayFileDlg dialog(nullptr, RateRegion(0));
  dialog.show();
  user_.Dialogs().QueueFileName(outside);
  ClickControl(dialog, kEfficiencyOpen);
  EXPECT_EQ(dialog.Text(kEfficiencyXScale), "lin");
  EXPECT_EQ(dialog.Text(kEfficiencyYScale), "log10");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(RateRegion(0).file.Name(), outside);  // outside the folder: the full path
  EXPECT_EQ(RateRegion(0).file.Rows(), 2);
  EXPECT_TRUE(RateRegion(0).file.HasCurve());
}

TEST_F(DelayDialogTest, PlotShowsTheCurveWithWidenedRanges) {
  GiveRateFile(0, "plotted.eff");
  // The graph has no parent here, so the pointer owns it and frees it at the end of the test.
  std::unique_ptr<TGraph> graph(PlotEfficiencyFromRate(nullptr, RateRegion(0).file));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Efficiency from rate");
  EXPECT_STREQ(graph->GetNote(1), "plotted.eff");
  TMyPlot& plot = graph->Plot(0);
  EXPECT_EQ(plot.XTitle(), "log10(Yield)");
  EXPECT_EQ(plot.YTitle(), "Efficiency");
  EXPECT_DOUBLE_EQ(plot.HomeX().low, 2 - 0.1);  // 5 % of 2..4 on each side
  EXPECT_DOUBLE_EQ(plot.HomeX().high, 4 + 0.1);
  // The efficiencies run from 0.2 to 0.9, and 5 % of that span of 0.7 is 0.035.
  EXPECT_DOUBLE_EQ(plot.HomeY().low, 0.2 - 0.035);
  EXPECT_DOUBLE_EQ(plot.HomeY().high, 0.9 + 0.035);
  ASSERT_EQ(plot.Curves().size(), 1u);
  EXPECT_EQ(plot.Curves()[0].name, "Efficiency from rate");
  // Class 1 was given no file, and without a curve no graph is made.
  EXPECT_EQ(PlotEfficiencyFromRate(nullptr, RateRegion(1).file), nullptr);
  testing_support::SaveRenderings(*graph, "efficiency_from_rate");
}

TEST_F(DelayDialogTest, DialogsRender) {
  GiveRateFile(1, "medium.eff");
  delay_->SetAvailable(kSurvivalTable, true);
  delay_->SetAvailable(kRateEfficiencyTable, true);
  TDelayDlg dialog(nullptr, *delay_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "delay");
  TDelayFileDlg files(nullptr, RateRegion(1));
  files.show();
  testing_support::SaveRenderings(files, "efficiency_file");
  EXPECT_FALSE(testing_support::Render(files, 2).isNull());
  files.reject();
  dialog.reject();
}

}  // namespace
}  // namespace zefa::ui
