// Range distributions on the program's default experiment with a thick
// detector behind the stripper: the chosen block's window after a rate
// calculation, nothing after Cancel.

#include "commands/range_distribution_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/calculation_commands.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "commands/plot_request_dialogs.h"
#include "engine/result_registry.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

class RangeDistributionProgram : public ProgramTest {};

void AnswerMaterialChoice(int answer) {
  testing_support::WhenModalShows<ui::TInputNumberDlg>(
      [answer](ui::TInputNumberDlg& d) { testing_support::ClickControl(d, answer); });
}

TEST_F(RangeDistributionProgram, ChosenDetectorShowsWhereTheFragmentsStop) {
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(18888));
  std::unique_ptr<BLOCK> detector(CreateBlock(kMaterialBlock, nullptr, gLastBlock));
  auto& layer = static_cast<BLOCK_Compound&>(*detector);
  layer.Material() = Compound(14, 3000.0, kMgPerCm2);
  Window().ResetAndRefreshAll();
  ui::gRangeMaterialIndex = 1000;  // the last listed block: the detector
  gOptions->PlotReactionFlag = 1;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  *gSelectedNucleus = *gSettingNucleus;
  Window().Calculations().CalculateAllMechanisms();
  ASSERT_GE(gLastResultIndex, 0);

  AnswerMaterialChoice(kIdOk);
  std::unique_ptr<TGraph> graph(CmRangeDistributions(nullptr, Window(), Window().Calculations()));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Range distribution in " + layer.GetLabel());
  ASSERT_EQ(graph->PlotCount(), 1);
  EXPECT_GT(graph->Plot(0).Count(), 0);
  EXPECT_TRUE(graph->Plot(0).YLog());
  testing_support::SaveRenderings(*graph, "/tmp/zefa-renders/g3", "range_distributions");
  graph.reset();

  AnswerMaterialChoice(kIdCancel);
  EXPECT_EQ(CmRangeDistributions(nullptr, Window(), Window().Calculations()), nullptr);
  detector.reset();
  Window().ResetAndRefreshAll();
}

}  // namespace
}  // namespace zefa
