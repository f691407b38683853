// The optics plot commands in the running program on the default experiment:
// bound and enabled, the envelope after the nucleus chooser (nothing on
// Cancel but the preset nucleus), the matrix elements after their options
// dialog with the quadrupole window, the beam sigmas from the fast optics
// table's button.

#include "commands/optics_line_plots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/matrix_envelope_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::WhenModalShows;

class OpticsLinePlotsProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
  }
  static int GraphCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w) && w->isVisible()) ++n;
    return n;
  }
};

TEST_F(OpticsLinePlotsProgram, CommandsOpenTheirWindows) {
  for (int id : {kCmEnvelopePlot, kCmFirstOrderMatrixPlot, kCmPrimaryBeamSigmaPlot, kCmOptimizationBeamSigmaPlot}) {
    EXPECT_TRUE(Window().HasCommand(id)) << id;
    EXPECT_TRUE(App().Frame()->IsCommandEnabled(id)) << id;
  }

  // Envelope: Cancel keeps the preset (the setting fragment), OK plots it.
  gSelectedNucleus->SetZNQ(1, 0, 1);
  WhenModalShows<ui::TCN2Dlg>([](ui::TCN2Dlg& d) { ClickControl(d, kIdCancel); });
  EXPECT_EQ(CmEnvelopePlot(&Window()), nullptr);
  EXPECT_EQ(gSelectedNucleus->GetZ(), gSettingNucleus->GetZ());
  EXPECT_EQ(gSelectedNucleus->GetA(), gSettingNucleus->GetA());
  Window().Command(kCmTuneOnBeamAxis);
  WhenModalShows<ui::TCN2Dlg>([](ui::TCN2Dlg& d) { ClickControl(d, kIdOk); });
  std::unique_ptr<TGraph> envelope(CmEnvelopePlot(&Window()));
  ASSERT_NE(envelope, nullptr);
  ASSERT_EQ(envelope->PlotCount(), 6);
  EXPECT_EQ(envelope->Plot(4).Title(), "Momentum");
  // Recorded through the tuned line: the stripper's and the last block's momenta.
  EXPECT_GT(gStripperBlock->MomentumSummaries()[kExitMomentumSummary].mean, 0);
  EXPECT_GT(gLastBlock->MomentumSummaries()[kEntranceMomentumSummary].mean, 0);
  testing_support::SaveRenderings(*envelope, "envelope_plot");

  // Matrix elements: Quit opens nothing; Plot with the quadrupole plot opens two windows.
  WhenModalShows<ui::TMatrixEnvelopeDlg>([](ui::TMatrixEnvelopeDlg& d) { ClickControl(d, kIdCancel); });
  EXPECT_EQ(CmFirstOrderMatrixPlot(&Window()), nullptr);
  gOptions->EnvelopePlotQuads = 1;
  gOptions->EnvelopeL = 1;
  const int before = GraphCount();
  WhenModalShows<ui::TMatrixEnvelopeDlg>(
      [](ui::TMatrixEnvelopeDlg& d) { ClickControl(d, ui::kEnvelopePlotButton); });
  std::unique_ptr<TGraph> matrix(CmFirstOrderMatrixPlot(&Window()));
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix->PlotCount(), 9);
  EXPECT_EQ(GraphCount(), before + 2);
  testing_support::SaveRenderings(*matrix, "matrix_elements_plot");

  // The fast optics table's "Beam-Sigma Plot" reaches the main window's 18880.
  const int beforeSigmas = GraphCount();
  ui::TSetupQuadDlg table(&Window());
  table.Create();
  ClickControl(table, ui::kFastSigmaPlot);
  EXPECT_EQ(GraphCount(), beforeSigmas + 1);
  std::unique_ptr<TGraph> sigmas(PlotBeamSigmas(&Window(), 2));
  ASSERT_EQ(sigmas->PlotCount(), 2);
  EXPECT_STREQ(sigmas->GetNote(2), "Optimization Beam Sigmas are used [#2]");
  testing_support::SaveRenderings(*sigmas, "beam_sigmas_plot");
}

}  // namespace
}  // namespace zefa
