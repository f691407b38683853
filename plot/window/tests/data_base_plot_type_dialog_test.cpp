/*
 * Exercises the dialog that picks data sets for mass, fission barrier and half-life plots. The
 * fixture puts the remembered choices, colour scale source and file names into a known state and
 * restores them afterwards. Each test opens the dialog for one mode, works its lists and buttons,
 * and checks the list entries, range_ and the memory kept for that mode. Clicks on the data-set
 * mode and the colour scale reach their globals at once; the list selections are stored by OK.
 */
#include "plot/window/data_base_plot_type_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "plot/window/tests/plot_type_dialog_fixture.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::PlotTypeDialogTest;

// The data-base choices as at program start, with a work directory of its own.
class DataBasePlotTypeTest : public PlotTypeDialogTest {
 protected:
  void SetUp() override {
    PlotTypeDialogTest::SetUp();
    savedMemory_ = gDataBasePlotMemory;
    savedSource_ = gColourScaleSource;
    // The order matters: TearDown puts the four names back by index, 0 to 3.
    savedPaths_ = {gWorkDir, gNuclideChartFile, gDecayModeListFile, gMassTableFile};
    // One row per data-base mode, indexed by the mode constant. Fixed rows keep a test independent
    // of what an earlier dialog stored.
    gDataBasePlotMemory = {{{0, 0, 2, 1, 0}, {0, 0, 2, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}}};
    gColourScaleSource = kInternalColourScale;
    // The trailing slash is part of the value, since the dialog appends "bin/" and the file name
    // directly. The message caption checked below shows the resulting path.
    gWorkDir = folder_.Path() + "/";
    // No test creates missing.iso in the fresh folder, so opening it must fail. The mass file
    // appears in the list without its extension, as "my_masses".
    gNuclideChartFile = "missing.iso", gDecayModeListFile = "decay.isolist", gMassTableFile = "my_masses.zme";
  }
  void TearDown() override {
    PlotTypeDialogTest::TearDown();
    gDataBasePlotMemory = savedMemory_;
    gColourScaleSource = savedSource_;
    gWorkDir = savedPaths_[0], gNuclideChartFile = savedPaths_[1], gDecayModeListFile = savedPaths_[2];
    gMassTableFile = savedPaths_[3];
  }
  // Reads the entries from the live combo box, so a call after each action sees entries that the
  // dialog has added or removed.
  static std::vector<std::string> Entries(QWidget& dialog, int id) {
    std::vector<std::string> out;
    auto* list = testing_support::FindControl<QComboBox>(dialog, id);
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
  }
  // Qt emits currentIndexChanged when the index really changes, but not activated, which is kept
  // for choices made by the user. Selecting the current entry again therefore triggers nothing.
  static void Select(QWidget& dialog, int id, int index) {
    testing_support::FindControl<QComboBox>(dialog, id)->setCurrentIndex(index);
  }

  testing::TempFolder folder_;

 private:
  std::array<DataBasePlotMemory, kDataBasePlotModeCount> savedMemory_{};
  int savedSource_ = 0;
  std::vector<std::string> savedPaths_;
};

TEST_F(DataBasePlotTypeTest, ListsFollowTheDataBaseMode) {
  struct Case {
    int mode;
    std::vector<std::string> list1Ends;  // first and last data set of list 1
    std::vector<std::string> list2Ends;
    std::size_t list1Size;  // with "All methods"
  };
  const Case cases[] = {
      {kMassDataBasePlot,
       {"Database: 0 - AME2020 (database)", "Calculation: 4 - Myers-Swiatecki liquid drop model with shell corrections"},
       {"Database: 0 - AME2020 (database)", "Calculation: 4 - Myers-Swiatecki liquid drop model with shell corrections"},
       6},
      {kFissionBarrierDataBasePlot,
       {"0 - \"Barfit\"  (A.J. Sierk, Phys. Rev. C 33 (1986) 2039)", "6 - \"Theoretical 2015\" table"},
       {"0 - \"Barfit\"  (A.J. Sierk, Phys. Rev. C 33 (1986) 2039)", "6 - \"Theoretical 2015\" table"},
       8},
      {kHalfLifeDataBasePlot,
       {"0 - Experimental values", "3 - Proton decay: see Proton Radioactivty dialog"},
       {"0 - Experimental values", "3 - Experimental values + notes from the Database"},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TPlotCS2DB_Dlg dialog(nullptr, c.mode, type_, range_);
    dialog.Create();
    const std::vector<std::string> list1 = Entries(dialog, kDataSetList1);
    const std::vector<std::string> list2 = Entries(dialog, kDataSetList2);
    // The count is the data sets plus "All methods": masses 0 to 4 give 6, barriers 0 to 6 give 8,
    // half-lives 0 to 3 give 5. Asserting it first also keeps the index size() - 2 below valid.
    ASSERT_EQ(list1.size(), c.list1Size);
    EXPECT_EQ(list1.front(), c.list1Ends[0]);
    EXPECT_EQ(list1[list1.size() - 2], c.list1Ends[1]);
    EXPECT_EQ(list1.back(), "All methods");
    EXPECT_EQ(list2.front(), c.list2Ends[0]);
    // For half-lives the second list has no "All methods" and ends with its own data set 3, whose
    // text differs from entry 3 of the first list.
    EXPECT_EQ(list2.back(), c.mode == kHalfLifeDataBasePlot ? c.list2Ends[1] : "All methods");
    if (c.mode == kMassDataBasePlot) {
      EXPECT_EQ(list1[1], "Database: 1 - User's ME file (my_masses)");
    }
  }
}

TEST_F(DataBasePlotTypeTest, AllMethodsOnlyForOneDimensionalPlotsOfOneDataSetAndOneValue) {
  gLocalLineValue = 50, gLocalLineValue2 = 50;
  TPlotCS2DB_Dlg dialog(nullptr, kMassDataBasePlot, type_, range_);
  dialog.Create();
  // Index 5 is "All methods" in the mass list, after the data sets 0 to 4.
  Select(dialog, kDataSetList1, 5);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool offered;
  };
  // The steps run in order on the same dialog. Each one that withdraws "All methods" is undone by
  // the next, so every refusal is tested with the other two conditions met.
  const Step steps[] = {
      {"a range", [&] { testing_support::TypeInto(dialog, kUpperLimitEdit, "60"); }, false},
      {"a single value", [&] { testing_support::TypeInto(dialog, kUpperLimitEdit, "50"); }, true},
      {"a chart", [&] { Press(dialog, kTwoDimensionalRadio); }, false},
      {"curves", [&] { Press(dialog, kOneDimensionalRadio); }, true},
      {"a difference", [&] { Press(dialog, kDataSetDifferenceRadio); }, false},
      {"one data set", [&] { Press(dialog, kOneDataSetRadio); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(Entries(dialog, kDataSetList1).back() == "All methods", step.offered);
    // A removed "All methods" leaves the entry above it selected.
    if (!step.offered) {
      EXPECT_EQ(dialog.SelectedIndex(kDataSetList1), 4);
    }
  }
  // The difference step set the mode and the last step set it back to 0. No OK was pressed, so the
  // click itself stores it.
  EXPECT_EQ(gDataBasePlotMemory[kMassDataBasePlot].dataSetMode, 0);
}

TEST_F(DataBasePlotTypeTest, ExternalColourScaleOfAChartNeedsItsFiles) {
  gTwoDimensionalPlot = 1;
  gLocalLineValue = 40, gLocalLineValue2 = 50;
  TPlotCS2DB_Dlg dialog(nullptr, kMassDataBasePlot, type_, range_);
  dialog.Create();
  // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
  // depend on the dialog being on the screen.
  EXPECT_FALSE(FindById(dialog, kIsoFileButton)->isVisibleTo(&dialog));
  Press(dialog, kExternalScaleRadio);
  EXPECT_EQ(gColourScaleSource, kExternalColourScale);
  EXPECT_TRUE(FindById(dialog, kIsoFileButton)->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.Text(kIsoFileButton), "missing.iso");
  // The external scale of a chart makes OK open the file first. It is missing, so one message
  // appears and the dialog stays open.
  Press(dialog, kIdOk);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Can't open ISO-file!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, folder_.Path() + "/bin/missing.iso");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gLocalLineValue2, 50);
  // Curves take no colour scale: no file is checked.
  Press(dialog, kOneDimensionalRadio);
  EXPECT_FALSE(Enabled(dialog, kExternalScaleRadio));
  Press(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  // Still the one message from the first OK; the second added none.
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);
  // The source is handed over as external even though its button is disabled for curves.
  EXPECT_EQ(range_.colourScaleSource, kExternalColourScale);
}

TEST_F(DataBasePlotTypeTest, ChoicesAreStoredOnOkAndRememberedPerMode) {
  {
    TPlotCS2DB_Dlg dialog(nullptr, kFissionBarrierDataBasePlot, type_, range_);
    dialog.Create();
    // The choices 1, 2, 3 and 4 differ from each other, so a value stored in the wrong field would
    // show up.
    Press(dialog, kDataSetDifferenceRadio);
    Select(dialog, kDataSetList1, 2);
    Select(dialog, kDataSetList2, 3);
    Select(dialog, kDecayFilterList, 4);
    Press(dialog, kExtraOptionBox);
    Press(dialog, kIdOk);
    EXPECT_EQ(range_.dataSetMode, 1);
    EXPECT_EQ(range_.dataSet1, 2);
    EXPECT_EQ(range_.dataSet2, 3);
    EXPECT_EQ(range_.decayFilter, 4);
    EXPECT_EQ(range_.extraOption, 1);
  }
  // A reference, not a copy: the checks after the second dialog read what the memory holds by
  // then.
  const DataBasePlotMemory& barriers = gDataBasePlotMemory[kFissionBarrierDataBasePlot];
  EXPECT_EQ(std::vector<int>({barriers.dataSetMode, barriers.dataSet1, barriers.dataSet2, barriers.extraOption,
                              barriers.decayFilter}),
            std::vector<int>({1, 2, 3, 1, 4}));
  // The mass row keeps the 2 given in SetUp, which shows that OK wrote to the barrier row alone.
  EXPECT_EQ(gDataBasePlotMemory[kMassDataBasePlot].dataSet2, 2);
  // Cancel stores nothing but the clicks on the data-set mode and the colour scale.
  PlotRangeChoice range;
  // This value hides the extra option box, and it must still be there after the dialog closes.
  range.extraOption = kNoExtraOption;
  TPlotCS2DB_Dlg again(nullptr, kFissionBarrierDataBasePlot, type_, range);
  again.Create();
  EXPECT_TRUE(again.IsChecked(kDataSetDifferenceRadio));
  EXPECT_EQ(again.SelectedIndex(kDataSetList2), 3);
  EXPECT_EQ(again.SelectedIndex(kDecayFilterList), 4);
  EXPECT_FALSE(FindById(again, kExtraOptionBox)->isVisibleTo(&again));
  Press(again, kOneDataSetRadio);
  // The chart comes before the external scale because the scale buttons are disabled for curves.
  Press(again, kTwoDimensionalRadio);
  Press(again, kExternalScaleRadio);
  Select(again, kDataSetList1, 5);
  Press(again, kIdCancel);
  EXPECT_EQ(barriers.dataSetMode, 0);
  // Entry 5 was selected and then cancelled, so the 2 from the first dialog remains, while the
  // mode clicked above did change.
  EXPECT_EQ(barriers.dataSet1, 2);
  EXPECT_EQ(gColourScaleSource, kExternalColourScale);
  EXPECT_EQ(range.extraOption, kNoExtraOption);
}

TEST_F(DataBasePlotTypeTest, Rendering) {
  // A chart with the external scale is the state in which the dialog shows its file button, so the
  // picture covers it.
  gTwoDimensionalPlot = 1;
  gColourScaleSource = kExternalColourScale;
  TPlotCS2DB_Dlg dialog(nullptr, kHalfLifeDataBasePlot, type_, range_);
  dialog.Create();
  testing_support::SaveRenderings(dialog, "data_base_plot_type");
}

}  // namespace
}  // namespace zefa::ui
