// Range distributions on the program's default experiment with a thick
// detector behind the stripper: the block offered first, the reasons told
// for a block without matter and for one that stops nothing, the chosen
// block's window after a rate calculation, nothing after Cancel.

#include "commands/range_distribution_command.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>
#include <string>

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

using testing::ProgramTest;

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
  gOptions->PlotReactionFlag = 1;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  *gSelectedNucleus = *gSettingNucleus;
  Window().Calculations().CalculateAllMechanisms();
  ASSERT_GE(gLastResultIndex, 0);

  // Nothing chosen yet: the first block holding matter is offered, not the empty wedge before it. The
  // fragments near 100 MeV/u range some centimetres in silicon and pass its 300 microns.
  ui::gRangeMaterialIndex = -1;
  std::string offered;
  testing_support::WhenModalShows<ui::TInputNumberDlg>([&offered](ui::TInputNumberDlg& d) {
    offered = testing_support::FindControl<QComboBox>(d, 509)->currentText().toStdString();
    testing_support::ClickControl(d, kIdOk);
  });
  std::unique_ptr<TGraph> thin(CmRangeDistributions(nullptr, Window(), Window().Calculations()));
  EXPECT_EQ(offered, "Material 1");
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(thin->Title(), "Range distribution in Material 1");
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "No plotted nucleus stops in \"Material 1\" (Si (300 \u00b5m)): they pass through it or do not reach it.");
  thin.reset();

  // The empty wedge: told why, no window.
  Channel().Clear();
  ui::gRangeMaterialIndex = 0;
  AnswerMaterialChoice(kIdOk);
  EXPECT_EQ(CmRangeDistributions(nullptr, Window(), Window().Calculations()), nullptr);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text.rfind("\"Wedge\" holds no matter (its thickness is 0)", 0), 0u)
      << Channel().Messages()[0].text;

  Channel().Clear();
  ui::gRangeMaterialIndex = 1000;  // the last listed block: the detector
  AnswerMaterialChoice(kIdOk);
  std::unique_ptr<TGraph> graph(CmRangeDistributions(nullptr, Window(), Window().Calculations()));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Range distribution in " + layer.GetLabel());
  ASSERT_EQ(graph->PlotCount(), 1);
  EXPECT_GT(graph->Plot(0).Count(), 0);
  EXPECT_TRUE(graph->Plot(0).YLog());
  EXPECT_TRUE(graph->Plot(0).Colours());
  EXPECT_TRUE(Channel().Messages().empty());
  testing_support::SaveRenderings(*graph, "range_distributions");
  graph.reset();

  AnswerMaterialChoice(kIdCancel);
  EXPECT_EQ(CmRangeDistributions(nullptr, Window(), Window().Calculations()), nullptr);
  detector.reset();
  Window().ResetAndRefreshAll();
}

}  // namespace
}  // namespace zefa
