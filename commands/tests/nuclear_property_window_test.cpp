// The nuclear-property window on the installed data: curves with their error
// curves and the titles, the chart with one cell per value, rendered for a look.

#include "commands/nuclear_property_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/tests/installed_data.h"
#include "foundation/nuclear_properties.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "plot/plot_content.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using NuclearPropertyWindowTest = InstalledData;

TEST_F(NuclearPropertyWindowTest, CurvesOfTinWithErrorsAndTitles) {
  PropertyPlotRequest request;
  request.fixedKind = kAxisZ;
  request.axisKind = kAxisN;
  request.first = 50;
  request.last = 52;
  std::unique_ptr<TGraph> graph(ShowNuclearPropertyPlot(nullptr, kS2n, request));
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Curves().size(), 3u);
  EXPECT_EQ(plot.Curves()[1].name, "Z=51");
  for (const PlotCurve& curve : plot.Curves()) EXPECT_NE(curve.yErrors, nullptr);
  EXPECT_STREQ(graph->GetNote(1), "Z=50-52");
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "/tmp/zefa-renders/g5", "nuclear_property_curves");
}

TEST_F(NuclearPropertyWindowTest, DifferenceChartOfTheWholeTable) {
  PropertyPlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 0;
  request.last = 180;
  request.chart = true;
  request.difference = true;
  request.dataSet2 = 4;
  std::unique_ptr<TGraph> graph(ShowNuclearPropertyPlot(nullptr, kSn, request));
  EXPECT_EQ(graph->Title(), "S~1n~  (difference between models)");
  EXPECT_GT(graph->Plot(0).Cells().size(), 2000u);
  EXPECT_NE(std::string(graph->GetNote(2)).find("sigma="), std::string::npos);
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "/tmp/zefa-renders/g5", "nuclear_property_chart");
}

}  // namespace
}  // namespace zefa
