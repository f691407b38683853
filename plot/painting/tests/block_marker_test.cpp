// Block markers whose bands are lower than the frame: each label stays inside
// its band, and a band too low for its label shows none.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/ui/recording_dc.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"

namespace zefa {
namespace {

// The y of each text drawn, by text.
std::map<std::string, int> TextHeights(TMyPlot& plot) {
  ui::RecordingDC dc;
  MapLayoutSpace(dc, {0, 0, 800, 600});
  plot.Paint(dc, 35, 2, false, false);
  std::map<std::string, int> heights;
  for (const std::string& call : dc.Calls()) {
    if (call.rfind("TextOut ", 0) != 0) continue;
    std::istringstream in(call.substr(8));
    int x = 0, y = 0;
    std::string text;
    in >> x >> y >> text;
    heights[text.substr(1, text.size() - 2)] = y;
  }
  return heights;
}

TEST(BlockMarkers, LabelsStayInsideTheirBands) {
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 20, -100, 100, false, false, false);
  const BlockPlotPosition markers[] = {{7, "LOW", 8.01, 17.99, -30, 45},
                                       {7, "HIGH", 2, 6, 60, 90},
                                       {7, "FLAT", 0.5, 7.5, -1, 1},
                                       {3, "FULL", 12, 19.5, kFrameEdge, kFrameEdge}};
  plot.SetBlockPositions(4, markers);
  const std::map<std::string, int> y = TextHeights(plot);
  const int labelHeight = plot.Geometry().fontHeights[1];

  // The frame's rule puts labels a third of the way up from the bottom to
  // the zero line, which lies below the low band and above the high one.
  const int rule = (plot.Inner().bottom + 2 * plot.DataToY(0)) / 3;
  ASSERT_TRUE(y.count("LOW"));
  EXPECT_LT(rule, plot.DataToY(-30));
  EXPECT_GE(y.at("LOW") - labelHeight, plot.DataToY(-30));
  EXPECT_LE(y.at("LOW"), plot.DataToY(45));
  ASSERT_TRUE(y.count("HIGH"));
  EXPECT_GE(y.at("HIGH") - labelHeight, plot.DataToY(60));
  EXPECT_LE(y.at("HIGH"), plot.DataToY(90));
  EXPECT_FALSE(y.count("FLAT"));
  ASSERT_TRUE(y.count("FULL"));
  EXPECT_EQ(y.at("FULL"), rule);
}

}  // namespace
}  // namespace zefa
