/*
 * Paints plots into a recording device context and checks the calls it logged, text lines such as
 * "Polyline 10,20 30,40", rather than pixels. Recorded() maps an 800 x 600 client to the logical
 * layout space, paints and returns those lines; small parsers turn them back into vertices, tick
 * labels and boxes. Painting also updates the plot's geometry, inner area and scale, so tests
 * paint first and read Inner(), Geometry() or DataToX() afterwards. In logical units y grows
 * upwards, in device units downwards. One test saves rendered images instead, and the last one
 * checks the button a plot places in a window.
 */
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/recording_dc.h"
#include "platform/ui/window.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/tests/plot_fixtures.h"
#include "plot/painting/tests/recorded_calls.h"
#include "testing/test_paths.h"
#include "views/push_buttons.h"

namespace zefa {
namespace {

using testing::CountStarting;
using testing::MakeChartPlot;
using testing::MakeCurvePlot;
using testing::MakeSpotPlot;
using testing::PaintPlot;
using testing::ReadRectangle;
using testing::RecordedBox;

// Recorded calls of a plot painted over an 800 x 600 client.
std::vector<std::string> Recorded(TMyPlot& plot, bool small = false) {
  // A fresh context for each call keeps the recordings of two paints apart, so they can be
  // compared. The mapping has to be set before Paint, since the expected coordinates are in layout
  // units. The false before small asks for the full paint, not the cursor read-out.
  ui::RecordingDC dc;
  MapLayoutSpace(dc, {0, 0, 800, 600});
  plot.Paint(dc, 35, 2, false, small);
  return dc.Calls();
}

TEST(PlotPaint, GeometryOfAOnePlotWindow) {
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 1, 0, 1, false, false, false);
  Recorded(plot);
  // The four font heights are 0.9, 0.8, 0.7 and 0.6 of the character unit 350. The inner area
  // stays 4 pens below the top edge (10000 - 4 x 22 = 9912) and 3 pens inside the right one (10000
  // - 3 x 22 = 9934).
  EXPECT_EQ(plot.Geometry().pen, 22);
  EXPECT_EQ(plot.Geometry().charUnit, 350);
  EXPECT_EQ(plot.Geometry().fontHeights, (std::array<int, 4>{315, 280, 245, 210}));
  EXPECT_EQ(plot.Inner().top, 9912);
  EXPECT_EQ(plot.Inner().right, 9934);
  EXPECT_EQ(plot.Inner().bottom, 727);
  // The left margin is only bounded from below: 3 pens (66) plus the height of the largest font
  // (315).
  EXPECT_GT(plot.Inner().left, 66 + 315);
  const PlotRect device = plot.InnerDevice();
  EXPECT_LT(device.top, device.bottom);  // normalized
  EXPECT_GT(device.right, 700);
  Recorded(plot, true);
  EXPECT_EQ(plot.Geometry().pen, 13);
}

TEST(PlotPaint, AnInvisiblePlotDrawsNothing) {
  auto plot = MakeCurvePlot(2, 20);
  plot->SetVisible(false);
  EXPECT_TRUE(Recorded(*plot).empty());
}

TEST(PlotPaint, APendingZoomIsAppliedAtTheNextPaint) {
  auto plot = MakeCurvePlot(1, 20);
  Recorded(*plot);
  const PlotRect device = plot->InnerDevice();
  // Cuts a quarter of the width off either side, which leaves 25 to 75 of an axis running from 0
  // to 100. The rectangle is in device pixels, so it needs the InnerDevice() of an earlier paint;
  // the quarters are truncated to whole pixels, so the limits may land slightly off.
  plot->SetZoomRect({device.left + device.Width() / 4, device.top, device.right - device.Width() / 4, device.bottom});
  Recorded(*plot);
  EXPECT_TRUE(plot->Zoomed());
  EXPECT_FALSE(plot->ZoomPending());
  EXPECT_NEAR(plot->Scale().GetXLow(), 25, 0.5);
  EXPECT_NEAR(plot->Scale().GetXHigh(), 75, 0.5);
}

using Polyline = std::vector<std::pair<int, int>>;

// The vertices of each polyline drawn, in logical units.
std::vector<Polyline> Polylines(const std::vector<std::string>& calls) {
  std::vector<Polyline> lines;
  for (const std::string& c : calls) {
    // rfind with position 0 can match only at the start of the string, so it works as a prefix
    // test.
    if (c.rfind("Polyline ", 0) != 0) continue;
    Polyline& points = lines.emplace_back();
    std::size_t at = 9;
    while (at < c.size()) {
      const std::size_t space = c.find(' ', at);
      // With "Polyline 10,20 30,40" the first pair starts at 9 and ends before the space at 14.
      // The second starts at 15 and has no space after it, so it runs to the end of the string and
      // the loop stops.
      const std::string pair = c.substr(at, space == std::string::npos ? std::string::npos : space - at);
      const std::size_t comma = pair.find(',');
      points.emplace_back(std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1)));
      at = space == std::string::npos ? c.size() : space + 1;
    }
  }
  return lines;
}

TEST(PlotPaint, CurvesLeavingTheAreaAreClippedWithoutLinesAlongTheBorder) {
  auto plot = MakeCurvePlot(1, 40);
  plot->SetLayout(0, 1000, 900, 0, 2, 0, 100, 0, 40, false, false, false);  // the bell's top is cut off
  for (const int method : {kDrawSimpleLine, kDrawSpline}) {
    plot->SetDrawMethod(method);
    const std::vector<std::string> calls = Recorded(*plot);
    const std::vector<Polyline> lines = Polylines(calls);
    EXPECT_GT(lines.size(), 1u) << "method " << method;  // broken where the curve leaves the area
    const PlotRect in = plot->Inner();
    for (const Polyline& line : lines) {
      for (std::size_t k = 1; k < line.size(); ++k) {
        const auto [x1, y1] = line[k - 1];
        const auto [x2, y2] = line[k];
        EXPECT_LE(y2, in.top);
        // Touching the border with one end is fine, as a clipped segment ends there. Two
        // successive vertices on the top would mean that the cut-off part was drawn along the
        // frame instead of being left out.
        EXPECT_FALSE(y1 == in.top && y2 == in.top) << "a line along the top, method " << method;
        EXPECT_FALSE(x1 == in.left && x2 == in.left);
      }
    }
  }
}

// A scan of 32 intervals with one sharp peak (rates against rigidity): the
// interpolated line has a vertex on every point inside the area, on linear and
// logarithmic rate axes.
TEST(PlotPaint, AnInterpolatedLinePassesThroughItsPoints) {
  // 32 intervals have 33 points, 0.125 apart, so the peak at i = 13 lies at x = 1 + 13 x 0.125 =
  // 2.625.
  distribution scan(1, 5, 32);
  for (int i = 0; i <= 32; ++i) scan.PutValue(i, i == 13 ? 6e9 : i == 12 || i == 14 ? 2e7 : 1e3 + 10 * i);
  distribution* curves[] = {&scan};
  const double weights[] = {1};
  for (const bool log : {false, true}) {
    TMyPlot plot;
    // Both lower limits lie below the smallest value, 1000, so the flat part of the scan stays
    // inside the area and the line comes out in one piece.
    plot.SetLayout(0, 1000, 900, 0, 2, 1, 5, log ? 100 : -1e8, 7e9, log, false, false);
    plot.SetCurves(1, curves, nullptr, weights, kLegendNone, false, kDrawTwoPoint, true);
    const std::vector<Polyline> lines = Polylines(Recorded(plot));
    ASSERT_EQ(lines.size(), 1u) << log;
    // Points 0 and 32 lie on the left and right limits of the axis, so only the 31 points strictly
    // inside are looked for. They must match to the unit, as both sides are whole logical
    // coordinates.
    for (int i = 1; i < 32; ++i) {
      const std::pair<int, int> point{plot.DataToX(scan.GetX(i)), plot.DataToY(scan.GetValue(i))};
      EXPECT_NE(std::find(lines[0].begin(), lines[0].end(), point), lines[0].end()) << i << " log " << log;
    }
  }
}

TEST(PlotPaint, ALogAxisNeverDrawsBelowItsFloor) {
  distribution tiny(0, 10, 10);
  for (int i = 0; i <= 10; ++i) tiny.PutValue(i, i < 5 ? 1e-95 : 1);
  distribution* curves[] = {&tiny};
  const double weights[] = {1};
  TMyPlot plot;
  // The axis asks for a lower limit of 1e-100, yet the five points at 1e-95 must not be drawn: the
  // floor of a log axis lies above them whatever limit is given. The x range of -1 to 11 keeps the
  // end points 0 and 10 off the frame.
  plot.SetLayout(0, 1000, 900, 0, 2, -1, 11, 1e-100, 10, true, false, false);
  plot.SetCurves(1, curves, nullptr, weights, kLegendNone, false, kDrawSimpleLine, false);
  const std::vector<Polyline> lines = Polylines(Recorded(plot));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 6u);  // points 5..10 only
  EXPECT_EQ(lines[0].front().first, plot.DataToX(5));
}

// A log axis of few decades labels its 2 and 5 ticks with their values, never a bare "2" or "5".
TEST(PlotPaint, LogAxisLabelsTinyDecadesAndALinearAxisRoundsToZero) {
  // The quotes belong to the searched text. "5" with both quotes finds a bare 5 but not "5e+4",
  // while e-11 with a closing quote alone finds any label that ends so, such as "1e-11".
  const struct {
    bool log;
    double low, high;
    const char* shown;
    const char* hidden;
  } cases[] = {
      {true, 1e-14, 1, "\"1e-12\"", "\"0e+0\""},
      {false, -1e-11, 4e-11, "\"0\"", "e-11\""},
      {true, 8e3, 7e4, "\"5e+4\"", "\"5\""},
      {true, 8e3, 7e4, "\"2e+4\"", "\"2\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TMyPlot plot;
    plot.SetLayout(0, 1000, 900, 0, 2, 0, 1, c.low, c.high, c.log, false, false);
    const std::vector<std::string> calls = Recorded(plot);
    const auto has = [&](const char* text) {
      return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind("TextOut", 0) == 0 && call.find(text) != std::string::npos;
      });
    };
    EXPECT_TRUE(has(c.shown));
    EXPECT_FALSE(has(c.hidden));
  }
}

// The x tick labels drawn below the frame: text to its x.
std::map<std::string, int> XTickLabels(const std::vector<std::string>& calls, const TMyPlot& plot) {
  std::map<std::string, int> labels;
  for (const std::string& c : calls) {
    int x = 0, y = 0;
    char text[32] = "";
    // The width 31 leaves room for the terminating zero in text. Tick labels are recognised by
    // their y, one pen below the inner area, so axis titles and other texts at other heights drop
    // out. If a text occurs twice, the later x replaces the earlier.
    if (std::sscanf(c.c_str(), "TextOut %d %d \"%31[^\"]\"", &x, &y, text) == 3 && y == plot.Inner().bottom - plot.Geometry().pen)
      labels[text] = x;
  }
  return labels;
}

TEST(PlotPaint, InvertedXAxisMirrorsTicksLabelsAndMarkersAndInvertingTwiceRestoresIt) {
  TMyPlot plot;  // one panel of a six-panel window along a 28 m line
  plot.SetLayout(0, 1000, 333, 500, 0, -0.4, 28.5, -25, 25, false, false, false);
  const BlockPlotPosition markers[] = {{5, "Dipole 1", 0, 8, kFrameEdge, kFrameEdge},
                                       {6, "Wien", 18, 28, kFrameEdge, kFrameEdge}};
  plot.SetBlockPositions(2, markers);
  const std::vector<std::string> original = Recorded(plot);
  const std::map<std::string, int> labels = XTickLabels(original, plot);
  ASSERT_GE(labels.size(), 5u);

  plot.InvertXAxis();
  const std::vector<std::string> inverted = Recorded(plot);
  const std::map<std::string, int> mirrored = XTickLabels(inverted, plot);
  EXPECT_GE(mirrored.size() + 1, labels.size());  // the label at an edge may give way
  const int left = plot.Inner().left, right = plot.Inner().right;
  for (const auto& [text, x] : mirrored) {
    ASSERT_TRUE(labels.count(text)) << text;
    const double value = std::stod(text);
    // The axis runs from -0.4 to 28.5, a span of 28.9. Inverted, 28.5 sits at the left edge, and a
    // label 10 at 18.5 / 28.9 = 0.64 of the width.
    EXPECT_NEAR(x, left + (right - left) * (28.5 - value) / 28.9, 3 * plot.Geometry().pen) << text;
  }
  // Each band keeps its width, now counted from the right.
  std::vector<RecordedBox> before, after;
  // The two filters below drop slivers at most 1 unit wide and boxes that reach the right edge of
  // the inner area. Both marker bands pass in either direction, as neither touches that edge.
  RecordedBox box;
  for (const std::string& c : original)
    if (ReadRectangle(c, box) && box.right - box.left > 1 && box.right < right) before.push_back(box);
  for (const std::string& c : inverted)
    if (ReadRectangle(c, box) && box.right - box.left > 1 && box.right < right) after.push_back(box);
  // Boxes are paired by their index, so the bands have to be drawn in the same order in both
  // directions.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(after[i].right - after[i].left, before[i].right - before[i].left, 2) << i;

  plot.InvertXAxis();
  EXPECT_EQ(Recorded(plot), original);
}

// The first ten curves take the table's ten colours in order; every curve
// after them a colour plainly different from all others on a white page.
TEST(PlotPaint, ThirtyCurvesTakeTheTablesTenColoursThenDistinctOnes) {
  constexpr int kCurves = 30;  // the default number of distributions plotted
  auto plot = MakeCurvePlot(kCurves, 20);
  // The curves are drawn in their order, the first in red.
  std::vector<std::array<int, 3>> colours;
  // Pens wider than 1 are ignored until the first red one, which starts the curves. After that the
  // next 30 are taken, so pens set later do not count.
  bool curves = false;
  for (const std::string& c : Recorded(*plot)) {
    unsigned rgb = 0;
    int width = 0;
    char style[16] = "";
    if (std::sscanf(c.c_str(), "Pen #%6x %d %15s", &rgb, &width, style) != 3 || width <= 1) continue;
    curves = curves || rgb == 0xff0000;
    if (curves && colours.size() < static_cast<std::size_t>(kCurves))
      colours.push_back({static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255)});
  }
  ASSERT_EQ(colours.size(), static_cast<std::size_t>(kCurves));
  const std::array<int, 3> table[] = {{255, 0, 0},     {0, 0, 255},   {0, 0, 0},     {32, 136, 32}, {128, 128, 128},
                                      {255, 167, 0},   {255, 0, 255}, {193, 7, 119}, {32, 168, 0},  {0, 0, 8}};
  for (std::size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(colours[i], table[i]) << i;
  // Red-mean weighted RGB distance above 60 between an added colour and any other.
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t j = std::max(i + 1, std::size(table)); j < colours.size(); ++j) {
      // The inner loop starts j at 10 or later, so two table colours are never compared with each
      // other. They would fail: black and (0, 0, 8) are only sqrt(2.996 x 64) = 13.8 apart.
      const double r = 0.5 * (colours[i][0] + colours[j][0]);
      const double dr = colours[i][0] - colours[j][0], dg = colours[i][1] - colours[j][1],
                   db = colours[i][2] - colours[j][2];
      EXPECT_GT(std::sqrt((2 + r / 256) * dr * dr + 4 * dg * dg + (2 + (255 - r) / 256) * db * db), 60) << i << " " << j;
    }
}

TEST(PlotPaint, LegendBoxHasARowPerCurveAndHoldsItsNames) {
  for (const int curves : {1, 3}) {
    auto plot = MakeCurvePlot(curves, 20);
    const std::vector<std::string> calls = Recorded(*plot);
    // This blue pen marks the start of the legend. The next two calls must be its rectangle and
    // the MoveTo of the first line sample, which is why box[1] and box[2] are read below.
    const auto box = std::find(calls.begin(), calls.end(), "Pen #0000ff 1 solid");
    ASSERT_NE(box, calls.end());
    ASSERT_EQ(box[1].rfind("Rectangle", 0), 0u);
    // Searching from 7 skips "MoveTo " and finds the space after x. All samples start at the same
    // x, so counting the calls with this start counts the rows; the space added below keeps 800
    // from matching 8000.
    const std::string sampleStart = box[2].substr(0, box[2].find(' ', 7));  // "MoveTo x"
    EXPECT_EQ(std::count_if(box, calls.end(), [&](const std::string& c) { return c.rfind(sampleStart + " ", 0) == 0; }),
              curves);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(box[1].c_str(), "Rectangle %d %d %d %d", &left, &top, &right, &bottom), 4);
    // Each piece of each name, raised ones included, lies in the box with its whole cell.
    const int height = plot->Geometry().fontHeights[3];
    int pieces = 0;
    // The walk goes on to the end of the recording, so the legend names must be the last texts
    // drawn. A text's y is the top of its cell, and y - height its bottom.
    for (auto c = box; c != calls.end(); ++c) {
      int x = 0, y = 0;
      if (std::sscanf(c->c_str(), "TextOut %d %d", &x, &y) != 2) continue;
      ++pieces;
      EXPECT_GT(x, left) << *c;
      EXPECT_LT(y, top) << *c;
      EXPECT_GE(y - height, bottom) << *c;
    }
    EXPECT_EQ(pieces, 2 * curves);  // the raised mass and the rest
  }
}

TEST(PlotPaint, ChartCellsTakeTheirLevelsColour) {
  auto plot = MakeChartPlot(4, 3);
  const std::vector<std::string> calls = Recorded(*plot);
  const ColourScale& scale = *plot->GetColourScale();
  // The lowest cell (value 3) has level 0, the cell at (c + r) = 5 level 5 or 6.
  char level0[16];
  // Builds the colour in the recorder's spelling, lower-case "#rrggbb", so that it can be searched
  // for in the calls.
  std::snprintf(level0, sizeof level0, "#%02x%02x%02x", ui::Red(scale.scaleColours[0].colour),
                ui::Green(scale.scaleColours[0].colour), ui::Blue(scale.scaleColours[0].colour));
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.rfind("FillRect", 0) == 0 && c.find(level0) != std::string::npos;
  }));
  EXPECT_EQ(CountStarting(calls, "Ellipse"), 1);       // the chart mark
  EXPECT_EQ(CountStarting(calls, "StretchImage"), 2);  // the threshold buttons
  EXPECT_GT(plot->RaiseButtonDevice().right, plot->InnerDevice().right);
}

TEST(PlotPaint, ASingleColumnChartKeepsItsCellsNearSquare) {
  // Z = 20 alone on x, N = 20..40 on y: 21 cells in one column.
  std::vector<double> x(21, 20), y, half(21, 0.5), values;
  for (int n = 20; n <= 40; ++n) y.push_back(n), values.push_back(10.0 + n);
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 19.6, 20.4, 19.6, 40.4, false, false, false);
  plot.SetCells(21, x.data(), half.data(), y.data(), half.data(), values.data(), true, kPlotChart, nullptr, nullptr);
  plot.SetChartAxes(kAxisZ, kAxisN);
  // The y axis spans 20.8 (19.6 to 40.4), so the x axis is widened from 0.8 to the same 20.8 about
  // its middle: 9.6 to 30.4.
  EXPECT_DOUBLE_EQ(plot.HomeX().low + plot.HomeX().high, 40);  // about Z = 20
  EXPECT_DOUBLE_EQ(plot.HomeX().high - plot.HomeX().low, plot.HomeY().high - plot.HomeY().low);

  const std::vector<std::string> calls = Recorded(plot);
  const PlotRect in = plot.Inner(), device = plot.InnerDevice();
  // A logical unit has a different size in pixels along x and y, so the shape of a cell can only
  // be judged after conversion to device units. The y factor takes fabs because the two y
  // directions are opposite.
  const double perX = static_cast<double>(device.Width()) / in.Width();
  const double perY = std::fabs(static_cast<double>(device.Height()) / in.Height());
  int cells = 0;
  for (const std::string& c : calls) {
    RecordedBox box;
    if (std::sscanf(c.c_str(), "FillRect %d %d %d %d", &box.left, &box.top, &box.right, &box.bottom) != 4) continue;
    // Skips filled rectangles that are not centred on the column at Z = 20. The 2 units allow for
    // rounding in the integer midpoint.
    if (std::abs((box.left + box.right) / 2 - plot.DataToX(20)) > 2) continue;
    ++cells;
    const double width = (box.right - box.left) * perX, height = std::fabs(box.top - box.bottom) * perY;
    EXPECT_LE(width, 2 * height) << c;
    // On the widened axis a cell takes 1 / 20.8, about 5%, of the width. On the original 0.8 it
    // would have covered the whole width.
    EXPECT_LT(width, 0.1 * device.Width()) << c;
  }
  EXPECT_EQ(cells, 21);

  // Spans alike (Z 10..30 against N 10..45) are left as they are.
  TMyPlot wide;
  // The spans are 20.8 and 35.8, a ratio of about 1.7, which is not enough to widen the shorter
  // one.
  wide.SetLayout(0, 1000, 900, 0, 2, 9.6, 30.4, 9.6, 45.4, false, false, false);
  wide.SetChartAxes(kAxisZ, kAxisN);
  EXPECT_DOUBLE_EQ(wide.HomeX().low, 9.6);
  EXPECT_DOUBLE_EQ(wide.HomeX().high, 30.4);
  EXPECT_DOUBLE_EQ(wide.HomeY().high, 45.4);
}

TEST(PlotPaint, OuterRingsNeedValuesAboveTheScaleTimesTheirDivisor) {
  auto plot = MakeSpotPlot();  // values 10^5, 10^4.4, ... 10^2; the scale starts at 100 x 0.90909
  plot->SetSigmaRings(1);
  EXPECT_EQ(CountStarting(Recorded(*plot), "Ellipse"), 6);
  plot->SetSigmaRings(4);
  // One ellipse per ring that is drawn. The second ring's limit must lie between 100 and 398 (5
  // spots pass), the third's between 398 and 1585 (4 pass) and the fourth's between 6310 and 25119
  // (2 pass).
  EXPECT_EQ(CountStarting(Recorded(*plot), "Ellipse"), 6 + 5 + 4 + 2);
}

TEST(PlotPaint, RenderingsAt100And200Percent) {
  const QString folder = QString::fromStdString(testing::RenderingsFolder().string());
  struct Case {
    const char* name;
    std::unique_ptr<TMyPlot> plot;
  };
  Case cases[] = {{"plot_curves", MakeCurvePlot(4, 60)}, {"plot_chart", MakeChartPlot(14, 10)},
                  {"plot_spots", MakeSpotPlot()}};
  cases[1].plot->IdentSettings().labels.show = 0;
  // Taken by reference, as the unique_ptr makes a Case impossible to copy.
  for (Case& c : cases) {
    for (const double scale : {1.0, 2.0}) {
      const QImage image = PaintPlot(*c.plot, 800, 600, scale);
      // The middle of the page moves with the scale: (400, 300) at 1, (800, 600) at 2. A pixel
      // value of 0 is fully transparent, so even opaque black passes.
      EXPECT_NE(image.pixel(400 * scale, 300 * scale), 0u);
      image.save(folder + "/" + c.name + (scale > 1 ? "@2x" : "") + ".png");
    }
  }
  auto log = MakeCurvePlot(3, 60);
  // The lower limit is 0.5, as a logarithmic axis cannot start at 0.
  log->SetLayout(0, 1000, 900, 0, 2, 0, 100, 0.5, 100, true, false, false);
  const BlockPlotPosition blocks[] = {{3, "Q1", 10, 18, kFrameEdge, kFrameEdge}, {6, nullptr, 40, 42, kFrameEdge, kFrameEdge}};
  log->SetBlockPositions(2, blocks);
  log->SetChi2Box("Fit of $100$Sn", 12, 9, 1.5, 2.25, 3e-4, 5e-4);
  log->CycleLegend();
  log->CycleLegend();  // names at the curves
  PaintPlot(*log, 800, 600).save(folder + "/plot_curves_log.png");
  auto realistic = MakeSpotPlot();
  realistic->ToggleRealistic();
  PaintPlot(*realistic, 800, 600).save(folder + "/plot_spots_realistic.png");
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST(PlotButton, SitsAtTheTopRightOfTheInnerAreaAndSendsItsId) {
  ui::Window window;
  window.resize(800, 600);
  auto plot = MakeCurvePlot(1, 20);
  Recorded(*plot);  // records the inner area's device rectangle
  plot->CreatePlotButton(window, 12761);
  TMyGlyphButton* button = plot->PlotButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->property("id").toInt(), 12761);
  // The button is 15 pixels square and stays 2 pixels inside the corner: its left edge is at right
  // - 17, so it ends at right - 2.
  EXPECT_EQ(button->geometry(), QRect(plot->InnerDevice().right - 17, plot->InnerDevice().top + 2, 15, 15));
  plot->HidePlotButton();
  // The window is never shown, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the button would appear if the window did.
  EXPECT_FALSE(button->isVisibleTo(&window));
  plot->CreatePlotButton(window, 12762);  // replaces the first
  EXPECT_EQ(window.findChildren<TMyGlyphButton*>().size(), 1);
  // The plot removes its button when it is destroyed, even though the window that holds the button
  // lives on.
  plot.reset();
  EXPECT_TRUE(window.findChildren<TMyGlyphButton*>().isEmpty());
}

}  // namespace
}  // namespace zefa
