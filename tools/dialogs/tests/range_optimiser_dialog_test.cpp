// The range optimiser's window on the default experiment: its silicon blocks
// after the Wien filter are the degrader and stopper candidates.

#include "tools/dialogs/range_optimiser_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <memory>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/background_work.h"
#include "engine/tests/default_experiment_suite.h"
#include "platform/ui/cell_numbers.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_ids.h"
#include "settings/plot_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperimentSuite;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// Fixture for the optimiser's window, which reads and writes the globals gRangeOptimSettings and
// gPlotOptions. A test therefore sets those globals first, opens the window, works its controls
// and then checks both the texts shown and what came back into the globals.
class RangeOptimDialogTest : public DefaultExperimentSuite {
 protected:
  // The settings are copied before a test can change them. The stopper's 2000 micron are set
  // before the dipoles are tuned, so the tuning sees the line as the tests use it. If the ASSERT
  // fails, gtest skips the test body but still runs TearDown, which is why the copy comes first.
  void SetUp() override {
    settings_ = gRangeOptimSettings;
    static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 2))->Material().SetThickness(2000, kMicron);
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
    gPlotOptions->tilting = "M1";
    gPlotOptions->stopper = "M2";
  }
  // Runs after the test's local dialog is destroyed, so whatever the window stored on closing is
  // overwritten here. The degrader and stopper names need no restoring for the next test of this
  // fixture, as SetUp sets both again.
  void TearDown() override { gRangeOptimSettings = settings_; }

  // The dialog shown, deleted by the test.
  std::unique_ptr<TRangeOptimDlg> Open() {
    auto dialog = std::make_unique<TRangeOptimDlg>(nullptr);
    dialog->show();
    return dialog;
  }

  RangeOptimSettings settings_;
  // Records messages and status texts and hands out queued Escapes. A new fixture object is made
  // for each test, so the message counts start at zero.
  testing_support::ScriptedUser user_;
};

TEST_F(RangeOptimDialogTest, ShowsTheRateAndTheThicknessThatStopsInTheMiddle) {
  gRangeOptimSettings.varying = 0;
  auto dialog = Open();
  // The expected numbers come from the same two blocks that SetUp names as M1 and M2, so the test
  // checks how the window picks and formats them and needs no fixed physics values.
  const DegraderInfo info = UpdateDegraderInfo({static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 1)),
                                                static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 2)),
                                                nullptr});
  ASSERT_TRUE(info.Known());
  EXPECT_EQ(dialog->Text(kRoThicknessText), TidyNumber("%.3g", info.Needed()));
  EXPECT_EQ(dialog->Text(kRoRateText), TidyNumber("%.3g", info.rateBefore));
  EXPECT_EQ(dialog->Text(kRoMaximumEdit), TidyNumber("%.2f", info.fullThickness));
  // The stopper list holds the blocks behind the degrader, so with M1 as degrader its index 0 is
  // M2.
  EXPECT_EQ(dialog->SelectedIndex(kRoStopperList), 0);
  EXPECT_TRUE(FindById(*dialog, kRoCalculateButton)->isEnabled());
  EXPECT_TRUE(FindById(*dialog, kRoIsotopesButton)->isEnabled());
  EXPECT_TRUE(FindById(*dialog, kRoAutoTuneCheck)->isVisible());
  // Shown but disabled, unlike the case without a stopper, where the box is hidden altogether.
  EXPECT_FALSE(FindById(*dialog, kRoAutoTuneCheck)->isEnabled()) << "no field element between M1 and M2";
  EXPECT_FALSE(FindById(*dialog, kRoConvolutionRadio)->isEnabled());
  EXPECT_FALSE(FindById(*dialog, kRoWedgeMinimumEdit)->isVisible());
  testing_support::SaveRenderings(*dialog, "range_optimiser");
}

// A stopper whose middle the fragment cannot reach even without a degrader:
// no (negative) thickness, a dash and the reason.
TEST_F(RangeOptimDialogTest, AStopperMiddleOutOfReachShowsNoThickness) {
  gRangeOptimSettings.varying = 0;
  auto* stopper = static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 2));
  // 1e6 mg/cm2 is 1000 g/cm2, so the middle of the stopper lies behind 500 g/cm2, far beyond the
  // fragment's range. It is set before Open, so the first texts shown already belong to it.
  stopper->Material().SetThickness(1e6, kMgPerCm2Effective);
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(kRoThicknessText), "-");
  // The unit field is free when there is no number, and carries the reason instead.
  EXPECT_EQ(dialog->Text(kRoThicknessUnit), "(stops short without degrader)");
  testing_support::SaveRenderings(*dialog, "range_optimiser_out_of_reach");
}

TEST_F(RangeOptimDialogTest, WithoutAStopperBehindTheDegraderNothingCanRun) {
  // Block 7 is the last material block, so no candidate is left behind it. SetUp's choice M2 lies
  // in front of it and no longer counts.
  gPlotOptions->tilting = FindBlockOfKind(kMaterialBlock, 7)->ShortCode();
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(kRoThicknessText), "N/A");
  // Opening the window is enough to replace the stored M2 by the mark for no stopper.
  EXPECT_EQ(gPlotOptions->stopper, "??");
  EXPECT_FALSE(FindById(*dialog, kRoCalculateButton)->isEnabled());
  EXPECT_FALSE(FindById(*dialog, kRoIsotopesButton)->isEnabled());
  EXPECT_FALSE(FindById(*dialog, kRoAutoTuneCheck)->isVisible());
  // Choosing the first block brings the stopper list back, with its first block chosen as none matched.
  auto* degraders = dialog->Control<QComboBox>(kRoDegraderList);
  degraders->setCurrentIndex(0);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it by
  // hand. Without it the window would not learn of the new degrader.
  emit degraders->activated(0);
  EXPECT_EQ(gPlotOptions->tilting, "M1");
  // M2 to M7, the six blocks behind M1.
  EXPECT_EQ(dialog->Control<QComboBox>(kRoStopperList)->count(), 6);
  // The list displays its first block, but the stored stopper stays unset until the user picks
  // one, and Calculate stays disabled as long.
  EXPECT_EQ(gPlotOptions->stopper, "??");
  EXPECT_FALSE(FindById(*dialog, kRoCalculateButton)->isEnabled());
  auto* stoppers = dialog->Control<QComboBox>(kRoStopperList);
  stoppers->setCurrentIndex(0);
  emit stoppers->activated(0);
  EXPECT_EQ(gPlotOptions->stopper, "M2");
  EXPECT_TRUE(FindById(*dialog, kRoCalculateButton)->isEnabled());
  EXPECT_NE(dialog->Text(kRoThicknessText), "N/A");
}

// The blocks behind the stripper made anew while the window is open, as a refused TRANSPORT
// deck's restore does: the window takes the line as it is now before it uses a block, and
// shows what it showed; a choice made in a list of the old line is taken as its block.
TEST_F(RangeOptimDialogTest, AfterALineEditTheWindowTakesTheLineAsItIsNow) {
  gRangeOptimSettings.varying = 0;
  auto dialog = Open();
  const std::string rate = dialog->Text(kRoRateText);
  std::vector<BLOCK*> edited;
  // The pointers are gathered before anything is cloned or deleted, because Next() of a deleted
  // block could not be read and copies must not be walked as originals.
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) edited.push_back(b);
  {
    // The hold covers only the inner braces: it lasts while blocks are replaced and is released
    // before the window is used again.
    const BackgroundWorkHold command;
    for (BLOCK* b : edited) b->Clone();
    for (BLOCK* b : edited) delete b;
  }
  auto* stoppers = dialog->Control<QComboBox>(kRoStopperList);
  // Index 1 was filled in from the old line, whose list began with M2, so it stands for M3. The
  // block it was made from is deleted by now.
  stoppers->setCurrentIndex(1);
  emit stoppers->activated(1);
  EXPECT_EQ(gPlotOptions->stopper, "M3");
  EXPECT_EQ(dialog->SelectedIndex(kRoStopperList), 1);
  // Moving the stopper from M2 to M3 leaves the rate alone, so the text must equal the one read
  // before the edit.
  EXPECT_EQ(dialog->Text(kRoRateText), rate);
  // Lets updates still waiting in the event queue run, to show that they do not undo the choice.
  QApplication::processEvents();
  EXPECT_EQ(gPlotOptions->stopper, "M3");
  EXPECT_TRUE(user_.Channel().StatusTexts().empty());
}

TEST_F(RangeOptimDialogTest, TypedStepsBelowTwoReadTwoAndTheWedgeShowsIn2D) {
  auto dialog = Open();
  ClickControl(*dialog, kRo2DRadio);
  EXPECT_EQ(gRangeOptimSettings.mode, 1);
  EXPECT_TRUE(FindById(*dialog, kRoWedgeMinimumEdit)->isVisible());
  EXPECT_TRUE(FindById(*dialog, kRoWedgeMinimumEdit)->isEnabled()) << "the default line's wedge W1 is chosen";
  for (const char* typed : {"0", "1"}) {
    TypeInto(*dialog, kRoStepsEdit, typed);
    TypeInto(*dialog, kRoWedgeStepsEdit, typed);
    // Closing by reject() stores the fields here, so the settings can be read straight after. The
    // same window is then shown again for the second value.
    dialog->reject();
    EXPECT_EQ(gRangeOptimSettings.steps, 2) << typed;
    EXPECT_EQ(gRangeOptimSettings.wedgeSteps, 2) << typed;
    dialog->show();
  }
}

TEST_F(RangeOptimDialogTest, AngleAbove80IsRefusedWithAMessage) {
  auto dialog = Open();
  ClickControl(*dialog, kRoAngleRadio);
  // 85 is over the 80 degree limit but still below a right angle, so it reaches this check and not
  // the one for unusable numbers, which the next test meets with 95.
  TypeInto(*dialog, kRoMinimumEdit, "85");
  TypeInto(*dialog, kRoMaximumEdit, "10");
  ClickControl(*dialog, kRoCalculateButton);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "The angle should be\n\rless than 80 degrees!");
  // No graph means that the refusal came before any scan was plotted.
  EXPECT_EQ(dialog->LastGraph(), nullptr);
}

TEST_F(RangeOptimDialogTest, ATiltOfARightAngleIsRefusedAndWedgeAnglesTakeASign) {
  auto dialog = Open();
  ClickControl(*dialog, kRoAngleRadio);
  TypeInto(*dialog, kRoMinimumEdit, "95");
  ClickControl(*dialog, kRoCalculateButton);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  // rfind with position 0 compares only the beginning of the text, so the range and the typed
  // value that may follow are left open.
  EXPECT_EQ(user_.Channel().Messages()[0].text.rfind("Minimal angle must be a number", 0), 0u)
      << user_.Channel().Messages()[0].text;
  EXPECT_EQ(dialog->LastGraph(), nullptr);

  ClickControl(*dialog, kRo2DRadio);
  TypeInto(*dialog, kRoWedgeMinimumEdit, "-20");
  TypeInto(*dialog, kRoWedgeMaximumEdit, "1.5e1");
  // The field still holds the refused 95. A valid 10 replaces it before closing stores the fields.
  TypeInto(*dialog, kRoMinimumEdit, "10");
  dialog->reject();
  EXPECT_DOUBLE_EQ(gRangeOptimSettings.wedgeAngle[0], -20);
  // The exponent form is read as a number: 1.5e1 is 15.
  EXPECT_DOUBLE_EQ(gRangeOptimSettings.wedgeAngle[1], 15);
  EXPECT_DOUBLE_EQ(gRangeOptimSettings.angle[0], 10);
}

TEST_F(RangeOptimDialogTest, EscapeAfterTheFirstPointPlotsThatPoint) {
  auto dialog = Open();
  ClickControl(*dialog, kRoThicknessRadio);
  const double full = CellDouble(dialog->Text(kRoMaximumEdit));
  // Starts the scan at 80 % of the full thickness, which the maximum field shows once thickness is
  // the varied quantity.
  TypeInto(*dialog, kRoMinimumEdit, QString::number(0.8 * full));
  TypeInto(*dialog, kRoStepsEdit, "4");
  // Must be queued before the click, as the whole scan runs inside it. One Escape ends the scan
  // early, and the point already computed is still plotted.
  user_.Channel().QueueEscapes(1);
  ClickControl(*dialog, kRoCalculateButton);
  std::unique_ptr<TGraph> graph(dialog->LastGraph());
  ASSERT_NE(graph, nullptr);
  // The unique_ptr owns the graph, so Qt must not delete it as well when it closes.
  graph->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(graph->Title(), "Range 1D-Optimizer: Number of particles stopped in Material 2");
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Cancel?");
  EXPECT_EQ(std::string(graph->GetNote(2)).rfind("A~yield~ before Material 1;", 0), 0u);
  graph->resize(800, 600);
  testing_support::SaveRenderings(*graph, "range_optimiser_scan");
}

// The nuclei of the isotope scan stay in the registry; the particle scan's do not.
TEST_F(RangeOptimDialogTest, TheIsotopeScanRefreshesTheMainWindowsResults) {
  testing_support::RecordingMainWindow main;
  // Declared after main and before dialog: the dialog goes first, then the old target is put back,
  // and only then is main destroyed, so the global never points to a dead window.
  const ScopedValue<CommandTarget*> mainWindow(gMainWindowTarget, &main);
  auto dialog = Open();
  TypeInto(*dialog, kRoStepsEdit, "2");
  for (const int button : {kRoCalculateButton, kRoIsotopesButton}) {
    main.commands.clear();
    // Each run uses up one Escape, so one is queued per pass and both scans stay short.
    user_.Channel().QueueEscapes(1);
    ClickControl(*dialog, button);
    // The graph belongs to the test, which deletes it before the next run makes another.
    delete dialog->LastGraph();
    const std::vector<int> refreshes = {kCmRefreshIsoTable, kCmRefreshSetupPanel};
    // Vectors compare in order, so the isotope table must be refreshed before the setup panel, and
    // the particle scan must send nothing at all.
    EXPECT_EQ(main.commands, button == kRoIsotopesButton ? refreshes : std::vector<int>{}) << button;
  }
}

}  // namespace
}  // namespace zefa::ui
