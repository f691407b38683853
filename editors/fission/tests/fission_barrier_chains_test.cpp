/*
 * Checks the barrier plot along isotope chains at two levels: the computation, called directly
 * with a request, and the whole plot command, which asks through a modal dialog and returns a
 * graph window or null. The plot command takes no choices as arguments; it starts from global plot
 * choices and a remembered dialog state, which the tests set beforehand. The fixture fills the
 * nuclide chart with a few isotopes, so that the expected counts of curves, cells and differences
 * can be worked out by hand.
 */
#include "editors/fission/fission_barrier_chains.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "deexcitation/fission_barrier.h"
#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "plot/data_base_plot_choice.h"
#include "plot/plot_type_choice.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

// A chart that knows three uranium isotopes, 232U, 233U and 234U; the plot
// choices at their start values, Z = 92 as the remembered chain.
class FissionBarrierChainsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must exist before nuclide states are written into them.
    AllocateChartTables();
    for (int N : kChainN) SetNuclideState(Celement(92, N), 1);
    // Z = 90 gets three isotopes as well, and Z = 91 gets none, so a range from 90 to 92 has a
    // chain in the middle for which nothing is set here.
    for (int N : {136, 138, 140}) SetNuclideState(Celement(90, N), 1);
    savedMemory_ = gDataBasePlotMemory;
    // TearDown reads these back by position, so the order here and there must stay the same.
    saved_ = {gLocalLineKind, gLocalLineAxis, gLocalLineValue, gLocalLineValue2, gTwoDimensionalPlot};
    gLocalLineKind = kAxisZ, gLocalLineAxis = kAxisN, gLocalLineValue = 92, gLocalLineValue2 = 92;
    gTwoDimensionalPlot = 0;
    savedOptions_ = *gOptions;
  }
  void TearDown() override {
    QApplication::processEvents();
    // The chart is shared by the whole process; isotopes left in it would change the chains that
    // later tests see.
    for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
    gDataBasePlotMemory = savedMemory_;
    gLocalLineKind = saved_[0], gLocalLineAxis = saved_[1], gLocalLineValue = saved_[2];
    gLocalLineValue2 = saved_[3], gTwoDimensionalPlot = saved_[4];
    *gOptions = savedOptions_;
  }
  // Runs the plot with the data-base dialog accepted as it opens.
  static std::unique_ptr<TGraph> PlotAccepted() {
    // The handler has to be in place before the plot is called, since the call does not return
    // until its modal dialog is closed.
    testing_support::WhenModalShows<TPlotCS2DB_Dlg>([](TPlotCS2DB_Dlg& dialog) { dialog.accept(); });
    return std::unique_ptr<TGraph>(PlotFissionBarrierChains(nullptr));
  }

  static constexpr int kChainN[] = {140, 141, 142};
  testing_support::ScriptedUser user_;

 private:
  std::array<DataBasePlotMemory, kDataBasePlotModeCount> savedMemory_{};
  std::vector<int> saved_;
  ProgramOptions savedOptions_;
};

TEST(FissionBarrierChains, SigmaOfTheDifferences) {
  struct Case {
    double sum;
    int n;
    double sigma;
  };
  // The sum is divided by n - 1 and the root taken: 0.5 over 3 points gives sqrt(0.25) = 0.5. A
  // single point is not divided, so 0.09 gives 0.3, and no points give 0 instead of a division by
  // zero.
  for (const Case& c : {Case{0.5, 3, 0.5}, Case{0.09, 1, 0.3}, Case{0, 0, 0}, Case{2.0, 2, std::sqrt(2.0)}})
    EXPECT_DOUBLE_EQ(DifferenceSigma(c.sum, c.n), c.sigma) << c.n;
}

TEST_F(FissionBarrierChainsTest, ComparisonSumsTheSquaredDifferencesOverTheChain) {
  BarrierChainRequest request;
  request.chains = AxisRange{92, 92, 0, 0};
  request.model = 1, request.compare = true, request.model2 = 2;
  const BarrierChains chains = ComputeBarrierChains(request);
  double sum = 0;
  for (int N : kChainN) {
    const double d = FissionBarrierOf(Celement(92, N), 0, 1, 1, true) - FissionBarrierOf(Celement(92, N), 0, 1, 2, true);
    sum += d * d;
  }
  ASSERT_EQ(chains.curves.size(), 1u);
  EXPECT_EQ(chains.curves[0].name, "Z=92");
  EXPECT_EQ(chains.differences, 3);
  EXPECT_NEAR(chains.squareSum, sum, 1e-9);
  // Three differences, so the divisor is 2.
  const double hand = std::sqrt(sum / 2);

  // The first entry turns the comparison on, the next two are the models compared, the same pair
  // as in the request above.
  gDataBasePlotMemory[kFissionBarrierDataBasePlot] = {1, 1, 2, 0, 0};
  const std::unique_ptr<TGraph> graph = PlotAccepted();
  ASSERT_NE(graph, nullptr);
  const std::string note = graph->GetNote(2);
  EXPECT_NE(note.find(Format("sigma=%.3f   Npoints=3", hand)), std::string::npos) << note;
  EXPECT_EQ(std::string(graph->GetNote(1)), "Z=92");
  // rfind with start 0 matches at the beginning only, so this tests the prefix and leaves the rest
  // of the note open.
  EXPECT_EQ(std::string(graph->GetNote(0)).rfind("Difference between: <1 - \"FisRot\"", 0), 0u);
}

TEST_F(FissionBarrierChainsTest, ProgressFollowsTheChains) {
  struct Case {
    int model;
    AxisRange chains;
    std::vector<int> heard;
  };
  // The percentage is reported as each curve starts, as 100 * done / total cut to a whole number,
  // so 100 itself is not heard. Three chains give 0, 33, 66; a step of 2 leaves Z = 90 and 92,
  // hence 0, 50. With all models one chain yields seven curves, and the fourth report is 300 / 7 =
  // 42.
  for (const Case& c : {Case{1, AxisRange{90, 92, 0, 0}, {0, 33, 66}}, Case{1, AxisRange{90, 92, 0, 2}, {0, 50}},
                        Case{kAllBarrierModels, AxisRange{92, 92, 0, 0}, {0, 14, 28, 42, 57, 71, 85}}}) {
    BarrierChainRequest request;
    request.chains = c.chains;
    request.model = c.model;
    std::vector<int> heard;
    const BarrierChains chains = ComputeBarrierChains(request, [&](int percent) { heard.push_back(percent); });
    EXPECT_EQ(heard, c.heard);
    // One curve per report, also for Z = 91, where the fixture sets no isotope.
    EXPECT_EQ(chains.curves.size(), c.heard.size());
  }
}

TEST_F(FissionBarrierChainsTest, PlotByChoice) {
  struct Case {
    const char* what;
    int model;  // list 1
    int twoDimensional;
    std::size_t curves;
    std::size_t cells;
  };
  // The chart draws cells in place of curves, one for each of the three uranium isotopes.
  for (const Case& c : {Case{"all models", kAllBarrierModels, 0, 7, 0}, Case{"chart", 1, 1, 0, 3}}) {
    SCOPED_TRACE(c.what);
    gDataBasePlotMemory[kFissionBarrierDataBasePlot] = {0, c.model, 2, 0, 0};
    gTwoDimensionalPlot = c.twoDimensional;
    const std::unique_ptr<TGraph> graph = PlotAccepted();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Plot(0).Curves().size(), c.curves);
    EXPECT_EQ(graph->Plot(0).Cells().size(), c.cells);
    if (c.curves == 7) {
      EXPECT_EQ(graph->Plot(0).Curves()[3].name, "3 - ETFSI - \"max\"");
      EXPECT_EQ(graph->Plot(0).Curves()[4].name, "4 - Experimental - \"max\"");
      EXPECT_EQ(graph->Plot(0).Curves()[0].name, "0 - Barfit");
    }
  }
}

TEST_F(FissionBarrierChainsTest, Renderings) {
  // Only the lower limit moves; the upper one stays at 92 from SetUp, so the pictures cover
  // several chains.
  gLocalLineValue = 90;
  gDataBasePlotMemory[kFissionBarrierDataBasePlot] = {0, 1, 2, 0, 0};
  for (int chart : {0, 1}) {
    gTwoDimensionalPlot = chart;
    const std::unique_ptr<TGraph> graph = PlotAccepted();
    ASSERT_NE(graph, nullptr);
    graph->resize(900, 600);
    testing_support::SaveRenderings(*graph, chart ? "barrier_chain_chart" : "barrier_chains");
  }
}

TEST_F(FissionBarrierChainsTest, CancelMakesNoWindow) {
  testing_support::WhenModalShows<TPlotCS2DB_Dlg>([](TPlotCS2DB_Dlg& dialog) { dialog.reject(); });
  EXPECT_EQ(PlotFissionBarrierChains(nullptr), nullptr);
  // A null result alone would not show a window that was created and then left behind.
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TGraph*>(window), nullptr);
}

}  // namespace
}  // namespace zefa::ui
