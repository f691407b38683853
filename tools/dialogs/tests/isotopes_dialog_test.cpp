/*
 * Tests the window that shows a nucleus's state, mass and decay modes and edits the chart's
 * display options, state table and colours. Edits act on the program's globals at once; Cancel
 * puts the display options back, whereas a changed nuclide state stays and is written to disk. The
 * tests therefore look at the globals, at the commands recorded by the fixture's main window and
 * at the messages sent to the scripted user. Because these globals outlive a test, what a test
 * alters has to be put back afterwards.
 */
#include "tools/dialogs/isotopes_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editors/fission/tests/press.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/tests/mass_model_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/paths.h"
#include "platform/system/file_system.h"
#include "platform/system/profile.h"
#include "platform/ui/command_ids.h"
#include "editors/design_matrices/colour_control.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Press;
using testing_support::TypeInto;

// TearDown resets the options by value, so gOptions keeps pointing to the same object, and
// restores the font colours that the colour test changes. The sample nucleus has Z = 6 and N = 8,
// which is 14C, a beta-minus emitter.
class IsotopesDialog : public ChooseNucleusTest {
 protected:
  void TearDown() override {
    *gOptions = ProgramOptions();
    gDecayFontColours = DefaultDecayColours(&DecayModeColours::font);
  }

  testing::FormulaMasses masses_;
  Celement carbon_{6, 8};
};

TEST_F(IsotopesDialog, ShowsTheNucleusAndQuitRestoresTheDisplayOptions) {
  TIsotopDlg dialog(nullptr, carbon_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Isotopes");
  EXPECT_FALSE(dialog.Control<QWidget>(kStateText)->isVisible());
  EXPECT_EQ(dialog.Text(kIsotopeElementName), "Carbon");
  EXPECT_EQ(dialog.SelectedIndex(kIsotopeStateCombo), kStateBetaMinus);
  EXPECT_EQ(dialog.SelectedIndex(kColourStateCombo), kStateBetaMinus);
  EXPECT_EQ(dialog.Text(kUnboundThresholdEdit), "1.00e-09");

  // A refused half-life keeps the last one taken; OK and the search are refused while it is shown.
  const struct { const char* typed; double stored; } thresholds[] = {
      {"0", 1e-20}, {"1e9", 1e9}, {"2e-6", 2e-6}, {"-4", 2e-6}, {"one", 2e-6}};
  for (const auto& t : thresholds) {
    TypeInto(dialog, kUnboundThresholdEdit, t.typed);
    EXPECT_EQ(gOptions->HalflifeThresholdUnbound, t.stored) << t.typed;
  }
  // The edit still shows the refused "one", so both buttons must complain about the half-life and
  // leave the window open.
  for (int button : {int{kIdOk}, int{kSearchBoundButton}}) {
    Press(dialog, button);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(Messages().back().text.find("Proton emitter half-life"), std::string::npos) << Messages().back().text;
  }
  // Flips five options away from their defaults so that Cancel has something to undo. With unbound
  // nuclei switched off, the threshold edit is disabled too.
  for (int id : {kShowIsomersBox, kShowUnboundBox, kShowUnknownBox, kIncludeUnboundBox, kDiscoveryHistoryBox})
    Press(dialog, id);
  EXPECT_FALSE(dialog.Control<QWidget>(kUnboundThresholdEdit)->isEnabled());
  EXPECT_EQ(gOptions->ShowIsomers + gOptions->ShowUnbound + gOptions->ShowUnknown, 1);
  EXPECT_EQ(gOptions->IncludeUnbound, 0);
  EXPECT_EQ(gOptions->DiscoveryHistory, 1);
  // These two are changed directly, behind the window's back, to show that Cancel restores them as
  // well as the options edited through its controls.
  gOptions->HalflifeThresholdStable = 5;
  gOptions->DecayBranchRatio = 7;

  // Cleared so that the list compared below holds just the commands sent by Cancel, in their
  // order.
  mainWindow_.commands.clear();
  Press(dialog, kIdCancel);
  const ProgramOptions defaults;
  EXPECT_EQ(gOptions->ShowIsomers, defaults.ShowIsomers);
  EXPECT_EQ(gOptions->ShowUnbound, defaults.ShowUnbound);
  EXPECT_EQ(gOptions->ShowUnknown, defaults.ShowUnknown);
  EXPECT_EQ(gOptions->IncludeUnbound, defaults.IncludeUnbound);
  EXPECT_EQ(gOptions->DiscoveryHistory, defaults.DiscoveryHistory);
  EXPECT_EQ(gOptions->HalflifeThresholdUnbound, defaults.HalflifeThresholdUnbound);
  EXPECT_EQ(gOptions->HalflifeThresholdStable, defaults.HalflifeThresholdStable);
  EXPECT_EQ(gOptions->DecayBranchRatio, defaults.DecayBranchRatio);
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshIsoTable, kCmToggleNavigation, kCmToggleNavigation}));
}

// "Show unknown" turned off and on again chooses what the chart shows: every result stays, and
// the document is not modified by it.
TEST_F(IsotopesDialog, ShowUnknownOffAndOnKeepsEveryResult) {
  const Celement unknown(6, 16);
  const int state = GetNuclideState(unknown);
  // The state table is global, so the former state is kept above and written back at the end of
  // the test.
  SetNuclideState(unknown, kStateUnknown);
  for (const Celement& nucleus : {unknown, carbon_}) RegisterResult(Ccalc(nucleus.GetZ(), nucleus.GetN()));
  // Neutron numbers are enough to tell the results apart, as both are carbon: 16 and 8.
  // gLastResultIndex is the index of the last result, not a count, hence the <=.
  const auto registered = [] {
    std::vector<int> neutrons;
    for (int i = 0; i <= gLastResultIndex; ++i) neutrons.push_back(gResults[i]->GetN());
    return neutrons;
  };
  TIsotopDlg dialog(nullptr, carbon_);
  dialog.show();
  ASSERT_EQ(gOptions->ShowUnknown, 1);
  // Cleared after the window has opened, so that the final check covers the two presses alone.
  gDocumentModified = 0;
  const std::vector<int> both = registered();
  ASSERT_EQ(both.size(), 2u);
  Press(dialog, kShowUnknownBox);
  EXPECT_EQ(gOptions->ShowUnknown, 0);
  EXPECT_EQ(registered(), both);
  // The unknown nucleus is hidden, not removed: the list still has two results while one of them
  // is kept off the chart.
  EXPECT_EQ(ResultsTheChartHides(), 1);
  Press(dialog, kShowUnknownBox);
  EXPECT_EQ(registered(), both);
  EXPECT_EQ(ResultsTheChartHides(), 0);
  EXPECT_EQ(gDocumentModified, 0);
  Press(dialog, kIdCancel);
  ClearResults();
  SetNuclideState(unknown, state);
}

// A nucleus absent from the chart (300S, far beyond the drip line) gets no
// mass and no decay modes; one on the chart gets both.
TEST_F(IsotopesDialog, ANucleusAbsentFromTheChartShowsNoFigures) {
  // 16 protons and 284 neutrons make A = 300.
  Celement beyond(16, 284);
  ASSERT_EQ(GetNuclideState(beyond), kStateAbsent);
  TIsotopDlg absent(nullptr, beyond);
  absent.show();
  EXPECT_EQ(absent.Text(kIsotopeAtomicMass), "-");
  EXPECT_EQ(absent.Text(kIsotopeDecayModes), "-");
  TIsotopDlg carbon(nullptr, carbon_);
  carbon.show();
  EXPECT_NEAR(std::stod(carbon.Text(kIsotopeAtomicMass)), 14.0032, 0.01);
  EXPECT_NE(carbon.Text(kIsotopeDecayModes), "-");
}

TEST_F(IsotopesDialog, ChangeWritesTheStateAndQuitKeepsIt) {
  // The state table is written into this folder. Without it the change would stay in memory and
  // the user would get a message, which the last line of the test rules out.
  ASSERT_TRUE(MyCreateDirectory(JoinPath(gWorkDir, "bin")));
  {
    TIsotopDlg dialog(nullptr, carbon_);
    dialog.show();
    // The combo's index is the state number itself.
    dialog.SelectIndex(kIsotopeStateCombo, kStateUnknown);
    // Taken just before the press, because the check is that the counter moved, not what it reads.
    const unsigned changes = NuclideStateChanges();
    Press(dialog, kIsotopeChangeButton);
    EXPECT_EQ(mainWindow_.commands.back(), kCmRefreshIsoTable);
    // The states enter the rates: the change is counted for the stamp and asks for the judgement.
    EXPECT_NE(NuclideStateChanges(), changes);
    EXPECT_NE(std::find(mainWindow_.commands.begin(), mainWindow_.commands.end(), kCmClearCalculations),
              mainWindow_.commands.end());
    Press(dialog, kIdCancel);
  }
  EXPECT_EQ(GetNuclideState(carbon_), kStateUnknown);
  // Memory is overwritten with a different state first, so that getting "unknown" back from the
  // read proves it came from the file.
  SetNuclideState(carbon_, kStateStable);
  ASSERT_EQ(ReadNuclideStateTable(), 1);
  EXPECT_EQ(GetNuclideState(carbon_), kStateUnknown);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(IsotopesDialog, WholeTableOperationsAskFirstAndReportAnUnwrittenTable) {
  // Gives the table an unknown nucleus with Z = 50 and N = 90, so that the transformation has
  // something to change.
  SetNuclideState(Celement(50, 90), kStateUnknown);
  TIsotopDlg dialog(nullptr, carbon_);
  dialog.show();
  for (int button : {kTransformUnknownButton, kSearchBoundButton}) {
    // A copy of the whole table: answering No must leave it identical, not just the entry set
    // above.
    const std::vector<char> before = gNuclideStateTable;
    user_.Channel().QueueAnswer(kIdNo);
    Press(dialog, button);
    EXPECT_EQ(gNuclideStateTable, before);
    EXPECT_EQ(Messages().back().text, kWholeTableQuestion);
  }
  // No "bin" folder in the work folder: the table stays in memory and the user is told.
  user_.Channel().QueueAnswer(kIdYes);
  Press(dialog, kTransformUnknownButton);
  // Unknown nuclei become absent, while a known one such as 14C keeps its state. The change holds
  // in memory even though the write failed.
  EXPECT_EQ(NuclideStateAt(50, 90), kStateAbsent);
  EXPECT_EQ(GetNuclideState(carbon_), kStateBetaMinus);
  EXPECT_NE(Messages().back().text.find("could not be written"), std::string::npos);
}

TEST_F(IsotopesDialog, ColoursOfAStateReachTheSettingsFileWithMakeItDefault) {
  TIsotopDlg dialog(nullptr, carbon_);
  dialog.show();
  // Chooses the state whose colour is edited; the colour array is indexed by the same number.
  dialog.SelectIndex(kColourStateCombo, kStateUnknown);
  // Queued before the signal, since the colour chooser asks for its answer while the click is
  // being handled. The click itself is imitated by emitting the control's notification.
  user_.Dialogs().QueueColour(Rgb(1, 2, 3));
  emit dialog.Control<TColorControl>(kElementColourControl)->Notified(kColourControlClicked);
  EXPECT_EQ(gDecayFontColours[kStateUnknown], Rgb(1, 2, 3));
  EXPECT_EQ(dialog.Control<TColorControl>(kElementColourControl)->GetColour(), Rgb(1, 2, 3));
  Press(dialog, kIsotopesMakeDefault);
  Press(dialog, kIdOk);
  // The default of -1 makes a missing entry differ from the expected colour, so the check passes
  // only if the value was written.
  EXPECT_EQ(GetPrivateProfileInt("Decay_Font", "Unknown", -1, gWorkDir + kSettingsFileName), int(Rgb(1, 2, 3)));
}

TEST_F(IsotopesDialog, RendersTidily) {
  TIsotopDlg dialog(nullptr, carbon_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "isotopes");
}

}  // namespace
}  // namespace zefa::ui
