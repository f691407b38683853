// What a started Monte Carlo plot draws right of its frame: the colour legend
// of its count levels and the run statistics box below the contour box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/recording_dc.h"
#include "plot/contour.h"
#include "plot/mc_counting.h"
#include "plot/mc_statistics_box.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/painter_support.h"
#include "plot/painting/tests/recorded_calls.h"

namespace zefa {
namespace {

using testing::ReadRectangle;
using testing::RecordedBox;

constexpr int kCountModes[] = {kPlotSpots, kPlotMcFission, kPlotMcCatcher, kPlotMcTransmission, kPlotTrajectoryCounts};

struct Drawn {
  std::vector<std::string> whiteTexts;  // in drawing order
  std::vector<std::string> calls;
};

Drawn Paint(TMyPlot& plot) {
  ui::RecordingDC dc;
  MapLayoutSpace(dc, {0, 0, 800, 600});
  plot.Paint(dc, 35, 2, false, false);
  Drawn d{{}, dc.Calls()};
  std::string colour;
  for (const std::string& c : d.calls) {
    if (c.rfind("TextColour ", 0) == 0) colour = c.substr(11);
    char text[128] = {};
    if (colour == "#ffffff" && std::sscanf(c.c_str(), "TextOut %*d %*d \"%127[^\"]\"", text) == 1)
      d.whiteTexts.push_back(text);
  }
  return d;
}

void MakeCountPlot(TMyPlot& plot, int mode) {
  plot.SetMode(mode);
  plot.SetThresholdBitmaps(13398, 13399);
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, false, false);
}

std::vector<std::string> Texts(const CountLevels& levels) {
  std::vector<std::string> texts;
  for (const int level : levels) texts.push_back(std::to_string(level));
  return texts;
}

TEST(CountLegend, ARunningCountPlotShowsItsCountLevels) {
  const std::vector<std::string> of500 = {"1",  "2",  "3",   "4",   "6",   "10",  "15", "23",
                                          "35", "55", "85", "133", "206", "321", "500"};
  for (const int mode : kCountModes) {
    SCOPED_TRACE(mode);
    TMyPlot plot;
    MakeCountPlot(plot, mode);
    EXPECT_EQ(Paint(plot).whiteTexts.size(), 17u);  // before the run: the z scale's 17 levels
    plot.SetMcRunState(0);
    plot.SetCountLevels(ComputeCountLevels(500));
    EXPECT_EQ(Paint(plot).whiteTexts, of500);
    // A recomputed z scale keeps them; new levels replace them.
    plot.ShiftThreshold(1);
    EXPECT_EQ(Paint(plot).whiteTexts, of500);
    plot.SetCountLevels(ComputeCountLevels(32000));
    EXPECT_EQ(Paint(plot).whiteTexts, Texts(ComputeCountLevels(32000)));
    // A linear z scale prints the same levels with the linear formats.
    plot.GetZScale().log = false;
    plot.SetCountLevels(ComputeCountLevels(500));
    const std::vector<std::string> linear = Paint(plot).whiteTexts;
    ASSERT_EQ(linear.size(), 15u);
    EXPECT_EQ(linear.front(), "1.000");
    EXPECT_EQ(linear[5], "10.0");
    EXPECT_EQ(linear.back(), "500.0");
    // The grey table, which a monochrome plot colours its cells from, holds them too.
    for (int i = 0; i < kCountLevelCount; ++i)
      EXPECT_EQ(plot.GetColourScale()->scaleGreys[i].level, ComputeCountLevels(500)[i]);
  }
}

TEST(CountLegend, OtherModesKeepTheirZScaleLevels) {
  for (const int mode : {kPlotRateDensity, kPlotSpectrum2D, kPlotChart}) {
    SCOPED_TRACE(mode);
    TMyPlot plot;
    MakeCountPlot(plot, mode);
    plot.SetMcRunState(mode == kPlotRateDensity ? 0 : -1);
    const std::vector<std::string> before = Paint(plot).whiteTexts;
    plot.SetCountLevels(ComputeCountLevels(500));
    EXPECT_EQ(Paint(plot).whiteTexts, before);
  }
}

// The rectangles drawn with the brush of the given colour.
std::vector<RecordedBox> Boxes(const std::vector<std::string>& calls, const std::string& brush) {
  std::vector<RecordedBox> boxes;
  std::string current;
  for (const std::string& c : calls) {
    if (c.rfind("Brush ", 0) == 0) current = c.substr(6);
    RecordedBox b;
    if (current == brush && ReadRectangle(c, b)) boxes.push_back(b);
  }
  return boxes;
}

TEST(RunStatisticsBox, SitsBelowTheContourBoxInTheRightMargin) {
  const std::vector<McStatisticsLine> five = {{"SUM", McStatisticsColour::kLightRed},
                                              {"1.000e+03", McStatisticsColour::kBlack},
                                              {"CPU speed", McStatisticsColour::kLightBlue},
                                              {"20 pps", McStatisticsColour::kBlack},
                                              {"Eff:  50%", McStatisticsColour::kWhite}};
  for (const int mode : {kPlotSpots, kPlotMcTransmission, kPlotRateDensity, kPlotTrajectoryCounts}) {
    SCOPED_TRACE(mode);
    TMyPlot plot;
    MakeCountPlot(plot, mode);
    auto contour = std::make_unique<Contour>();
    for (auto [x, y] : {std::pair{2.0, 2.0}, {6.0, 2.0}, {6.0, 6.0}}) contour->AddPoint(x, y, true);
    contour->Close();
    plot.SetContour(std::move(contour));
    plot.SetRunStatistics(five);
    EXPECT_TRUE(Boxes(Paint(plot).calls, "#c0c0c0").empty());  // only once the run has started
    plot.SetMcRunState(0);
    const Drawn d = Paint(plot);
    const std::vector<RecordedBox> statistics = Boxes(d.calls, "#c0c0c0");
    std::vector<RecordedBox> contourBox = Boxes(d.calls, "#ffffff");
    std::erase_if(contourBox, [](const RecordedBox& b) { return b.left != 10000 || b.right != 11060; });
    ASSERT_EQ(statistics.size(), 1u);
    ASSERT_FALSE(contourBox.empty());
    const int h = plot.Geometry().fontHeights[3];
    // Mode 20 places it by the rows of its third font.
    const int rows = plot.Geometry().fontHeights[mode == kPlotSpots ? 2 : 3];
    const RecordedBox& box = statistics[0];
    EXPECT_EQ(box.left, 10000);
    EXPECT_EQ(box.right, 11060);
    EXPECT_EQ(box.top, 10000 - 8 * (rows + 2) - 10);
    EXPECT_EQ(box.top - box.bottom, 5 * (h + 2));
    EXPECT_EQ(contourBox[0].top, 10000);
    EXPECT_LT(box.top, contourBox[0].bottom);
    // Its lines, centred at 10530, one pitch apart from 2 below its top.
    int line = 0;
    for (const std::string& c : d.calls) {
      int x = 0, y = 0;
      char text[64] = {};
      if (std::sscanf(c.c_str(), "TextOut %d %d \"%63[^\"]\"", &x, &y, text) != 3) continue;
      if (line < 5 && text == five[line].text) {
        EXPECT_EQ(y, box.top - 2 - line * (h + 2)) << text;
        EXPECT_LT(x, 10530);
        EXPECT_GT(x, 10000);
        ++line;
      }
    }
    EXPECT_EQ(line, 5);
  }
}

// The catcher run's lines are wider than the margin: both boxes keep their right
// edge and grow to the left until every line fits, centred in them; the second box
// holds the last four lines below the first.
TEST(RunStatisticsBox, WidensToTheLeftForLinesWiderThanTheMargin) {
  const McRates rates{.current = 2000, .boundedEfficiency = 99.5, .survived = 99.5, .stoppedRate = 1.08e6};
  TMyPlot plot;
  MakeCountPlot(plot, kPlotMcCatcher);
  const std::vector<McStatisticsLine> eight = McStatisticsLines(kPlotMcCatcher, McCounters{}, rates);
  ASSERT_EQ(eight.size(), 9u);
  plot.SetRunStatistics(eight);
  plot.SetMcRunState(0);
  ui::RecordingDC dc;
  MapLayoutSpace(dc, {0, 0, 800, 600});
  plot.Paint(dc, 35, 2, false, false);
  const std::vector<RecordedBox> boxes = Boxes(dc.Calls(), "#c0c0c0");
  ASSERT_EQ(boxes.size(), 1u);
  const RecordedBox& box = boxes[0];
  EXPECT_EQ(box.right, 11060);
  EXPECT_LT(box.left, 10000);
  const std::vector<RecordedBox> second = Boxes(dc.Calls(), "#9898b0");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].left, box.left);
  EXPECT_EQ(second[0].right, box.right);
  const int pitch = PlotFont(plot, 3).height + 2;
  EXPECT_EQ(box.top - box.bottom, 5 * pitch);
  EXPECT_EQ(second[0].top - second[0].bottom, 4 * pitch);
  EXPECT_LT(second[0].top, box.bottom);

  MapPlotSpace(dc, plot.Frame());
  dc.SelectFont(PlotFont(plot, 3));
  std::size_t line = 0;
  for (const std::string& c : dc.Calls()) {
    int x = 0, y = 0;
    char text[64] = {};
    if (line == eight.size() || std::sscanf(c.c_str(), "TextOut %d %d \"%63[^\"]\"", &x, &y, text) != 3 ||
        text != eight[line].text)
      continue;
    const int width = dc.GetTextExtent(text).cx;
    EXPECT_GT(x, box.left) << text;
    EXPECT_LT(x + width, box.right) << text;
    EXPECT_NEAR(x + width / 2, (box.left + box.right) / 2, 2) << text;
    ++line;
  }
  EXPECT_EQ(line, eight.size());
}

}  // namespace
}  // namespace zefa
