// A beam whose half-widths are 0 keeps them: a rate calculation, the buncher's
// dialog and a trace take the smallest widths the transport works with, but
// the saved document still holds 0, and the rates are those of the program
// started afresh on the document.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <string>

#include "app/document_commands.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/fragment_trace.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/transport_services.h"
#include "documents/experiment_writer.h"
#include "editors/blocks/rf_buncher_dialog.h"
#include "engine/nucleus_rate.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;

// The half-widths the user set to 0: x, x', y, y' and the momentum spread.
constexpr int kZeroWidths[] = {kX, kA, kY, kB, kDelta};

struct BeamUse {
  const char* name;
  std::function<void(TMainWindow&)> run;
};

// 42S of the default experiment calculated into an empty registry.
ResultsByEntry SettingFragmentRates(TMainWindow& window) {
  window.ClearCalculations();
  gSelectedNucleus->SetZNQ(gSettingNucleus->GetZ(), gSettingNucleus->GetN(), -1);
  CalculateNucleusRate(1);
  return RegisteredResults();
}

const BeamUse kBeamUses[] = {
    {"rate", [](TMainWindow& window) { SettingFragmentRates(window); }},
    {"buncher dialog",
     [](TMainWindow& window) {
       testing_support::WhenModalShows<ui::TBuncherDlg>(
           [](ui::TBuncherDlg& dialog) { testing_support::ClickControl(dialog, kIdCancel); });
       ui::TBuncherDlg(&window, *static_cast<BLOCK_Buncher*>(FindBlockOfKind(kRFbuncherBlock, 1))).Execute();
     }},
    {"trace",
     [](TMainWindow&) {
       FragmentTrace trace;
       trace.nucleus = gSettingNucleus;
       TraceFragment(trace);
     }},
};

class ZeroBeamWidthsTest : public ProgramTest {
 protected:
  // The beam as the document holds it.
  static void ExpectZeroWidths() {
    for (const int c : kZeroWidths) EXPECT_EQ(gBeam[c], 0) << "coordinate " << c;
  }
};

// The default experiment with a buncher behind the Wien filter and the beam's
// half-widths at 0; after each use the document is saved and opened again.
TEST_F(ZeroBeamWidthsTest, TheSavedBeamKeepsItsZerosAndTheRatesAreFresh) {
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  ASSERT_NE(CreateBlock(kRFbuncherBlock, "B", FindBlockOfKind(kWienBlock, 1)), nullptr);
  for (const int c : kZeroWidths) gBeam[c] = 0;
  const std::string document = Home().Path() + "/zero_widths.zpp";
  ASSERT_GE(WriteExperimentFile(document, false).code, 0);
  StartWith(document);
  const ResultsByEntry fresh = SettingFragmentRates(Window());
  ASSERT_FALSE(fresh.empty());

  for (const BeamUse& use : kBeamUses) {
    SCOPED_TRACE(use.name);
    StartWith(document);
    ExpectZeroWidths();
    use.run(Window());
    Window().Command(kCmDocumentSave);
    EXPECT_EQ(SettingFragmentRates(Window()), fresh);
  }
  StartWith(document);
  ExpectZeroWidths();
}

}  // namespace
}  // namespace zefa
