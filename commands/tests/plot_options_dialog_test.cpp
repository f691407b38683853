// The plot options dialog on the program's default experiment: what OK
// stores (block codes, the swapped times of flight, the compression, the yield
// gate), what a refused range check and Cancel keep, the RF edits, the option
// group mark, the two ways the running program opens it, and its renderings.

#include "commands/plot_options_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/preferences_dialog.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Works the dialog through controls looked up by id, then compares the program's globals with what
// OK or Cancel should have left there. A test puts the stored state it needs into those globals
// before it constructs the dialog. SetUp starts the program for each test and clears the option
// group marks. Where a menu command opens the dialog, the answer is arranged before the command
// runs.
void Choose(Dialog& dialog, int id, int index) {
  auto* combo = dialog.Control<QComboBox>(id);
  combo->setCurrentIndex(index);
  // Qt emits activated only for a user's choice, so setCurrentIndex alone would not reach a
  // handler connected to that signal.
  emit combo->activated(index);
}

// The enabled matter blocks from the first block on, the stripper left out.
std::vector<BLOCK*> TofBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->IsEnabled() && b->IsMatter() && b != gStripperBlock) blocks.push_back(b);
  return blocks;
}

class PlotOptionsDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    // Cleared after Start(), so that no mark left by the start is taken for the dialog's.
    gChangedOptionGroups = 0;
  }
};

TEST_F(PlotOptionsDialogTest, OkStoresCodesSwapsTheTimesOfFlightAndRoundsTheCompression) {
  const std::vector<BLOCK*> tof = TofBlocks();
  // With fewer than two blocks, front and back would be the same one and the swap could not be
  // seen.
  ASSERT_GE(tof.size(), 2u);
  // The pair goes in reversed, the last matter block as start and the first as stop; OK has to
  // store them the other way round.
  gPlotOptions->tofStart = tof.back()->ShortCode();
  gPlotOptions->tofStop = tof.front()->ShortCode();
  gPlotOptions->brhoPlot = "Q99";  // names no block: repaired to the first entry
  // The list already shows 2 for this 3 when the dialog opens, and OK then writes the 2 back.
  gMCTransform = 3;
  TOplotDlg dialog(&Window(), kPlotOptionsDialog);
  dialog.show();
  EXPECT_EQ(dialog.Control<QComboBox>(kCompressionList)->currentText(), "2");
  Choose(dialog, kYieldGateList, 2);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gPlotOptions->tofStart, tof.front()->ShortCode());
  EXPECT_EQ(gPlotOptions->tofStop, tof.back()->ShortCode());
  EXPECT_EQ(gMCTransform, 2);
  EXPECT_EQ(gPlotOptions->conditionBlock, "A2");
  BLOCK* firstOptical = gStripperBlock->NextEnabled();
  while (firstOptical && !firstOptical->IsOptical()) firstOptical = firstOptical->NextEnabled();
  // Stops here if no enabled optical block follows the stripper, since the next line dereferences
  // the pointer.
  ASSERT_NE(firstOptical, nullptr);
  EXPECT_EQ(gPlotOptions->brhoPlot, firstOptical->ShortCode());
}

TEST_F(PlotOptionsDialogTest, AcquisitionStartFromRfEnablesTheShiftAndFraction) {
  TOplotDlg dialog(&Window(), kPlotOptionsDialog);
  dialog.show();
  // On, off and on again, so that both directions of the change are checked and not just the state
  // at opening.
  for (int start : {1, 0, 1}) {
    Choose(dialog, kAcquisitionStartList, start);
    // The comparison is exact: "RF" is padded with six blanks to the eight characters of
    // "Detector".
    EXPECT_EQ(dialog.Control<QComboBox>(kAcquisitionStartList)->currentText(), start ? "RF      " : "Detector");
    EXPECT_EQ(FindControl<QLineEdit>(dialog, kTofShiftCell)->isEnabled(), start == 1);
    EXPECT_EQ(FindControl<QLineEdit>(dialog, kRfFractionCell)->isEnabled(), start == 1);
  }
}

TEST_F(PlotOptionsDialogTest, RefusedFractionAndCancelStoreNothing) {
  const double distributions = gOptions->NDistributions;
  const int divider = gPlotOptions->rfDivider;
  TOplotDlg dialog(&Window(), kPlotOptionsDialog);
  dialog.show();
  // RF comes first, because the fraction cell is enabled only with that start.
  Choose(dialog, kAcquisitionStartList, 1);
  // An edit of another cell, made along with the refused fraction: it must not reach gOptions
  // either.
  TypeInto(dialog, kDistributionCountCell, "7");
  TypeInto(dialog, kRfFractionCell, "0");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(Channel().Messages().size(), 1u);
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->NDistributions, distributions);
  EXPECT_EQ(gPlotOptions->rfDivider, divider);
  EXPECT_EQ(gPlotOptions->acquisitionStart, 0);
}

TEST_F(PlotOptionsDialogTest, MakeDefaultMarksTheGroupOnlyWhenTicked) {
  for (bool ticked : {false, true}) {
    gChangedOptionGroups = 0;
    TOplotDlg dialog(&Window(), kPlotOptionsDialog);
    dialog.show();
    if (ticked) ClickControl(dialog, kPlotOptionsMakeDefault);
    ClickControl(dialog, kIdOk);
    // The mark is bit 1, the value 2; comparing the whole word also shows that no other group was
    // marked.
    EXPECT_EQ(gChangedOptionGroups, ticked ? 1u << 1 : 0u) << ticked;
  }
}

TEST_F(PlotOptionsDialogTest, MenuAndPreferencesOpenIt) {
  int opened = 0;
  const auto cancel = [&opened](TOplotDlg& dialog) {
    ++opened;
    ClickControl(dialog, kIdCancel);
  };
  WhenModalShows<TOplotDlg>(cancel);
  EXPECT_TRUE(Window().Command(18900));
  WhenModalShows<TOptDlg>([&](TOptDlg& preferences) {
    // Armed inside the outer answer, before the click that opens the plot options on top of the
    // preferences.
    WhenModalShows<TOplotDlg>(cancel);
    ClickControl(preferences, 5964);
    ClickControl(preferences, kIdCancel);
  });
  EXPECT_TRUE(Window().Command(kCmPreferences));
  EXPECT_EQ(opened, 2);
}

TEST_F(PlotOptionsDialogTest, RendersUnclipped) {
  TOplotDlg dialog(&Window(), kPlotOptionsDialog);
  dialog.show();
  testing_support::SaveRenderings(dialog, "plot_options");
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
  EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
}

}  // namespace
}  // namespace zefa::ui
