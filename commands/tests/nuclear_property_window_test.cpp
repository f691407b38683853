// The nuclear-property window on the installed data: curves with their error
// curves and the titles, the chart with one cell per value, rendered for a
// look, and a chart coloured from the ISO and ISOLIST files.

#include "commands/nuclear_property_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/tests/installed_data.h"
#include "foundation/nuclear_properties.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "plot/plot_content.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;
using NuclearPropertyWindowTest = InstalledData;

// Opens nuclear-property windows from hand-filled requests and checks what reached the plot:
// curves with their error data, chart cells, colour classes, titles and notes. A request sets the
// fixed and running axes, the range and the options; fields left alone keep their defaults. The
// first two tests also save renderings, while the last one redirects two global file paths to see
// that the colours and the note come from those files.
TEST_F(NuclearPropertyWindowTest, CurvesOfTinWithErrorsAndTitles) {
  PropertyPlotRequest request;
  request.fixedKind = kAxisZ;
  request.axisKind = kAxisN;
  request.first = 50;
  request.last = 52;
  std::unique_ptr<TGraph> graph(ShowNuclearPropertyPlot(nullptr, kS2n, request));
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  // The range 50 to 52 gives one curve for each Z, so the curve at index 1 is Z=51.
  ASSERT_EQ(plot.Curves().size(), 3u);
  EXPECT_EQ(plot.Curves()[1].name, "Z=51");
  for (const PlotCurve& curve : plot.Curves()) EXPECT_NE(curve.yErrors, nullptr);
  EXPECT_STREQ(graph->GetNote(1), "Z=50-52");
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "nuclear_property_curves");
}

TEST_F(NuclearPropertyWindowTest, DifferenceChartOfTheWholeTable) {
  PropertyPlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 0;
  request.last = 180;
  request.chart = true;
  request.difference = true;
  // Only the second data set is chosen; the first stays at its default, and the chart shows the
  // difference between the two.
  request.dataSet2 = 4;
  std::unique_ptr<TGraph> graph(ShowNuclearPropertyPlot(nullptr, kSn, request));
  EXPECT_EQ(graph->Title(), "S~1n~  (difference between models)");
  // The exact number depends on how many nuclei both data sets know, so only a lower bound is
  // checked.
  EXPECT_GT(graph->Plot(0).Cells().size(), 2000u);
  EXPECT_NE(std::string(graph->GetNote(2)).find("sigma="), std::string::npos);
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "nuclear_property_chart");
}

TEST_F(NuclearPropertyWindowTest, ExternalColourScaleKeepsTheIsoAndIsolistFiles) {
  // Declared before the scoped paths, so the global path into this folder is restored before the
  // folder object is destroyed.
  testing::TempFolder folder;
  // Two states are listed, which accounts for the two colour classes expected below.
  folder.Write("states.isolist", "\"stable\" 0\n\"beta-\" 255\n");
  const ScopedValue<std::string> iso(gPaths[kNuclideChartFilePath], kProgramDir + "/bin/table2016.iso");
  const ScopedValue<std::string> isolist(gPaths[kDecayModeListFilePath], folder / "states.isolist");
  PropertyPlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 80;
  request.last = 82;
  // Sets both flags, as the colours taken from the files are tested on a chart.
  request.chart = request.externalColours = true;
  std::unique_ptr<TGraph> graph(ShowNuclearPropertyPlot(nullptr, kSn, request));
  EXPECT_EQ(graph->Plot(0).Mode(), kPlotClassChart);
  EXPECT_EQ(graph->Plot(0).ColourClasses().size(), 2u);
  // The note names the files without their folders, although the global paths hold full ones.
  EXPECT_STREQ(graph->GetNote(2), "The color scale board is based on \"table2016.iso\" & \"states.isolist\" files");
}

}  // namespace
}  // namespace zefa
