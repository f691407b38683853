#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart_axes.h"
#include "platform/ui/recording_dc.h"
#include "plot/contour.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/tests/plot_fixtures.h"
#include "plot/painting/tests/recorded_calls.h"
#include "settings/calibration.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::MakeCurvePlot;
using testing::MakeSpotPlot;
using testing::PaintPlot;
using testing::ReadRectangle;
using testing::RecordedBox;

constexpr ui::Rect kClient{0, 0, 800, 600};

// One recorded TextOut.
struct Text {
  int x = 0;
  int y = 0;
  std::string text;
  std::string colour;  // the text colour in force
  int height = 0;      // of the font
};

struct Readout {
  std::vector<std::string> calls;
  std::vector<Text> texts;
  std::vector<RecordedBox> boxes;
};

// What the read-out paint of a window (plots only) records, with the cursor
// at the fractions (fx from the left, fy from the top) of the plot's inner
// area; a full paint first places the plot.
Readout PaintReadout(TMyPlot& plot, double fx, double fy) {
  {
    ui::RecordingDC first;
    MapLayoutSpace(first, kClient);
    plot.Paint(first, 35, 2, false, false);
  }
  const PlotRect inner = plot.InnerDevice();
  plot.SetCursor(inner.left + static_cast<int>((inner.right - inner.left) * fx),
                 inner.top + static_cast<int>((inner.bottom - inner.top) * fy));
  ui::RecordingDC dc;
  MapLayoutSpace(dc, kClient);
  plot.Paint(dc, 35, 2, true, false);
  Readout r;
  r.calls = dc.Calls();
  std::string colour = "#000000";
  for (const std::string& c : r.calls) {
    if (c.rfind("TextColour ", 0) == 0) colour = c.substr(11);
    Text t;
    char text[128] = {}, face[32] = {};
    if (std::sscanf(c.c_str(), "TextOut %d %d \"%127[^\"]\" %31s %d", &t.x, &t.y, text, face, &t.height) == 5) {
      t.text = text, t.colour = colour, t.height = std::abs(t.height);
      r.texts.push_back(t);
    }
    RecordedBox b;
    if (ReadRectangle(c, b)) r.boxes.push_back(b);
  }
  return r;
}

const Text* Find(const Readout& r, const std::string& prefix) {
  const auto it = std::find_if(r.texts.begin(), r.texts.end(), [&](const Text& t) { return t.text.rfind(prefix, 0) == 0; });
  return it == r.texts.end() ? nullptr : &*it;
}

// The number after the prefix of the first text that starts with it.
double Number(const Readout& r, const std::string& prefix) {
  const Text* t = Find(r, prefix);
  return t ? std::stod(t->text.substr(prefix.size())) : -1e300;
}

int Height(const TMyPlot& plot, int font) { return plot.Geometry().fontHeights[font]; }

// x 0..10, y 1..1000 (log when asked).
void Layout(TMyPlot& plot, bool yLog) { plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, yLog ? 1 : 0, yLog ? 1000 : 10, yLog, false, false); }

std::vector<PlotPeak> Peaks(std::initializer_list<std::pair<const char*, double>> labelAndX) {
  std::vector<PlotPeak> peaks;
  for (const auto& [label, x] : labelAndX) {
    PlotPeak p;
    p.xMean = x, p.yMean = 5, p.xSigma = p.ySigma = 1;
    p.shown = p.values[0] = 1000;
    p.label = label;
    peaks.push_back(p);
  }
  return peaks;
}

// A chart over N (x) and Z (y) with one cell of value 250 at N = 6, Z = 6.
void MakeChart(TMyPlot& plot) {
  const double x[] = {6}, half[] = {0.5}, y[] = {6}, values[] = {250};
  plot.SetCells(1, x, half, y, half, values, false, kPlotChart, nullptr, nullptr);
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetAxisTitles("Neutrons", "Protons");
  Layout(plot, false);
}

TEST(Readout, ShowsTheValuesUnderTheCursorAsEachModeDoes) {
  {  // Curves: both values in "%.4e" at the right end of the box, the fourth font.
    TMyPlot plot;
    Layout(plot, true);
    const Readout r = PaintReadout(plot, 0.25, 0.5);
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_NEAR(std::stod(r.texts[0].text), 2.5, 0.05);
    // The middle of a log axis holds 10 to the mean of its stored logarithms.
    const double middle = std::pow(10.0, (plot.Scale().GetYLow() + plot.Scale().GetYHigh()) / 2);
    EXPECT_NEAR(std::stod(r.texts[1].text) / middle, 1, 0.02);
    EXPECT_EQ(r.texts[0].text.find('e') != std::string::npos, true);
    EXPECT_EQ(r.texts[0].x, 10000);
    EXPECT_EQ(r.texts[0].y - r.texts[1].y, Height(plot, 3));
    EXPECT_EQ(r.texts[0].height, Height(plot, 3));
  }
  {  // Peaks away from every peak: the cursor values, third font.
    TMyPlot plot;
    plot.SetPeaks(Peaks({{"a", 9}}), kPlotPeaks);
    Layout(plot, false);
    const Readout r = PaintReadout(plot, 0.3, 0.2);
    EXPECT_NEAR(Number(r, "X="), 3, 0.05);
    EXPECT_NEAR(Number(r, "Y="), 8, 0.05);
    EXPECT_EQ(Find(r, "Channels:"), nullptr);
    EXPECT_EQ(r.texts[0].height, Height(plot, 2));
    EXPECT_EQ(plot.SelectedPeak(), -1);
  }
  {  // Spots: the channels through either line of the calibrations, none without one.
    Calibration toValue, toChannel;
    toValue.SetChannelInput(2, 1);   // value = 2 channel + 1
    toChannel.SetValueInput(10, 3);  // channel = 10 value + 3
    TMyPlot plot;
    plot.SetPeaks(Peaks({{"a", 9}}), kPlotSpots);
    Layout(plot, false);
    plot.SetXCalibration(&toValue);
    plot.SetYCalibration(&toChannel);
    Readout r = PaintReadout(plot, 0.5, 0.5);
    const Text* channels = Find(r, "Channels:");
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->colour, "#0000ff");
    const auto below = [&](const std::string& prefix) {
      std::vector<double> v;
      for (const Text& t : r.texts)
        if (t.y < channels->y && t.text.rfind(prefix, 0) == 0) v.push_back(std::stod(t.text.substr(2)));
      return v;
    };
    ASSERT_EQ(below("X=").size(), 1u);
    EXPECT_NEAR(below("X=")[0], (5 - 1) / 2.0, 0.05);
    EXPECT_NEAR(below("Y=")[0], 10 * 5 + 3, 0.5);
    plot.SetXCalibration(nullptr);
    plot.SetYCalibration(nullptr);
    r = PaintReadout(plot, 0.5, 0.5);
    channels = Find(r, "Channels:");
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(below("X=").size(), 0u);
  }
  {  // Chart off its cells: the first three letters of each axis title.
    TMyPlot plot;
    MakeChart(plot);
    const Readout r = PaintReadout(plot, 0.2, 0.8);
    EXPECT_NEAR(Number(r, "Neu="), 2, 0.05);
    EXPECT_NEAR(Number(r, "Pro="), 2, 0.05);
  }
}

TEST(Readout, NamesTheChartCellAndThePeakUnderTheCursor) {
  {
    TMyPlot plot;
    MakeChart(plot);
    const Readout r = PaintReadout(plot, 0.6, 0.4);  // (6, 6)
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0].text, "12C");
    EXPECT_EQ(r.texts[0].colour, "#ff0000");
    EXPECT_EQ(r.texts[1].text, "250.0 mb");
  }
  {  // Overlapping peaks: the first listed wins; its texts fill the box from the top.
    TMyPlot plot;
    plot.SetPeaks(Peaks({{"far", 9}, {"first", 5}, {"second", 5.2}}), kPlotPeaks);
    Layout(plot, false);
    const Readout r = PaintReadout(plot, 0.52, 0.5);
    EXPECT_EQ(plot.SelectedPeak(), 1);
    std::vector<std::string> texts;
    for (const Text& t : r.texts) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "Events:", "1.000e+03", "X=5", "Y=5"}));
    const int row = Height(plot, 2) + 2;
    for (std::size_t i = 0; i < r.texts.size(); ++i) EXPECT_EQ(r.texts[i].y, 10000 - 2 - static_cast<int>(i) * row);
    EXPECT_EQ(r.texts[0].colour, "#ff0000");
    EXPECT_EQ(r.texts[1].colour, "#0000ff");
    PaintReadout(plot, 0.1, 0.1);
    EXPECT_EQ(plot.SelectedPeak(), -1);
  }
  {  // A label with markup: the mass raised, no markup character drawn.
    TMyPlot plot;
    plot.SetPeaks(Peaks({{"$131$Sn", 5}}), kPlotSpots);
    Layout(plot, false);
    const Readout r = PaintReadout(plot, 0.5, 0.5);
    const Text* mass = Find(r, "131");
    const Text* symbol = Find(r, "Sn");
    ASSERT_TRUE(mass && symbol);
    EXPECT_EQ(symbol->y, 10000 - 2);
    EXPECT_GT(mass->y, symbol->y);
    EXPECT_LT(mass->height, symbol->height);
    EXPECT_LT(mass->x, symbol->x);
    EXPECT_EQ(symbol->colour, "#ff0000");
    for (const Text& t : r.texts) EXPECT_EQ(t.text.find('$'), std::string::npos) << t.text;
  }
}

TEST(Readout, TheBoxSitsRightOfTheFrameTopOrAtItsBottomRight) {
  struct Case {
    int mode;
    int runState;
    int font;
    int rows;       // box height in rows of h + 2, or 0 for the box below the frame
    bool whiteBox;  // a second box below the first
  };
  for (const Case c : {Case{kPlotPeaks, -1, 2, 5, false}, Case{kPlotSpots, -1, 2, 5, true}, Case{kPlotSpots, 1, 2, 5, true},
                       Case{kPlotSpots, 0, 2, 0, false}, Case{kPlotChart, -1, 2, 2, false},
                       Case{kPlotSpectrum2D, -1, 2, 0, false}, Case{kPlotGridCurves, -1, 3, 0, false}}) {
    TMyPlot plot;
    if (c.mode == kPlotChart) {
      MakeChart(plot);
    } else {
      plot.SetMode(c.mode);
      Layout(plot, false);
    }
    plot.SetMcRunState(c.runState);
    const Readout r = PaintReadout(plot, 0.99, 0.01);  // near the top right corner
    const int h = Height(plot, c.font);
    ASSERT_EQ(r.boxes.size(), c.whiteBox ? 2u : 1u) << c.mode;
    const RecordedBox b = r.boxes[0];
    if (c.rows > 0) {
      EXPECT_EQ(b.left, 10000) << c.mode;
      EXPECT_EQ(b.right, 11060);
      EXPECT_EQ(b.top, 10000);
      EXPECT_EQ(b.bottom, 10000 - c.rows * (h + 2) - 2) << c.mode;
    } else {
      EXPECT_LT(b.left, 10000 - 2 * h) << c.mode;
      EXPECT_EQ(b.right, 10000);
      EXPECT_EQ(b.top, 2 * h - 1) << c.mode;
      EXPECT_EQ(b.bottom, 0);
    }
    if (c.whiteBox) {
      EXPECT_EQ(r.boxes[1].top, 10000 - 5 * h - 14);
      EXPECT_EQ(r.boxes[1].bottom, 10000 - 8 * h - 22);
    }
    // Every text starts 2 below the box top or lower and, right of the frame, ends inside the boxes.
    const int lowest = r.boxes.back().bottom;
    for (const Text& t : r.texts) {
      EXPECT_LE(t.y, b.top - 2) << c.mode << " " << t.text;
      if (c.rows > 0) {
        EXPECT_GE(t.y - t.height, lowest) << c.mode << " " << t.text;
      }
    }
  }
}

TEST(Readout, TheCursorAtOrBeyondTheInnerEdgesReadsTheAxisLimits) {
  struct Case {
    double fx, fy, x, y;
  };
  for (const Case c : {Case{0, 0, 0, 10}, Case{1, 1, 10, 0}, Case{-0.2, 1.3, 0, 0}, Case{1.5, -0.5, 10, 10}}) {
    TMyPlot plot;
    plot.SetPeaks(Peaks({{"a", 50}}), kPlotPeaks);
    Layout(plot, false);
    const Readout r = PaintReadout(plot, c.fx, c.fy);
    EXPECT_NEAR(Number(r, "X="), c.x, 0.05) << c.fx;
    EXPECT_NEAR(Number(r, "Y="), c.y, 0.05) << c.fy;
  }
}

TEST(Readout, OutsideThePlotTheBoxIsErasedAndAClosedContourShowsItsBox) {
  TMyPlot plot;
  plot.SetPeaks(Peaks({{"a", 5}}), kPlotPeaks);
  Layout(plot, false);
  auto contour = std::make_unique<Contour>();
  for (const auto& [x, y] : {std::pair{1.0, 1.0}, {4.0, 1.0}, {4.0, 4.0}}) contour->AddPoint(x, y, true);
  contour->Close();
  plot.SetContour(std::move(contour));
  Readout r = PaintReadout(plot, 0.5, 0.5);
  EXPECT_EQ(Find(r, "Contour"), nullptr);
  EXPECT_TRUE(std::count(r.calls.begin(), r.calls.end(), "Brush #ffff00"));

  plot.SetCursor(0, 0);
  ui::RecordingDC dc;
  MapLayoutSpace(dc, kClient);
  plot.Paint(dc, 35, 2, true, false);
  const std::vector<std::string>& calls = dc.Calls();
  const auto contourText = std::find(calls.begin(), calls.end(), "TextOut 10530 " + std::to_string(10000 - 2) +
                                                                     " \"Contour\" Arial " + std::to_string(Height(plot, 3)));
  ASSERT_NE(contourText, calls.end());
  // Before the contour box: one white box, no text.
  const auto first = std::find_if(calls.begin(), contourText, [](const std::string& c) { return c.rfind("Rectangle", 0) == 0; });
  ASSERT_NE(first, contourText);
  EXPECT_EQ(std::count(calls.begin(), first, "Brush #ffff00"), 0);
  EXPECT_EQ(std::count_if(calls.begin(), first, [](const std::string& c) { return c.rfind("TextOut", 0) == 0; }), 0);
}

TEST(Readout, IsDrawnOnlyWhileTheDataCursorSwitchIsZero) {
  struct SwitchGuard {
    ~SwitchGuard() { gDataCursorSwitch = 0; }
  } guard;
  TMyPlot plot;
  Layout(plot, false);
  EXPECT_FALSE(PaintReadout(plot, 0.5, 0.5).calls.empty());
  gDataCursorSwitch = 1;
  EXPECT_TRUE(PaintReadout(plot, 0.5, 0.5).calls.empty());
  ui::RecordingDC dc;
  MapLayoutSpace(dc, kClient);
  plot.Paint(dc, 35, 2, false, false);
  EXPECT_EQ(std::count_if(dc.Calls().begin(), dc.Calls().end(),
                          [](const std::string& c) { return c.find("e+0") != std::string::npos; }),
            0);
}

// The plot painted with the cursor at the fractions of its inner area, saved for a look.
void SaveWithCursor(TMyPlot& plot, double fx, double fy, const QString& name) {
  PaintPlot(plot, 800, 600);
  const PlotRect inner = plot.InnerDevice();
  plot.SetCursor(inner.left + static_cast<int>((inner.right - inner.left) * fx),
                 inner.top + static_cast<int>((inner.bottom - inner.top) * fy));
  PaintPlot(plot, 800, 600).save(QString::fromStdString(testing::RenderingsFolder().string()) + "/" + name + ".png");
}

TEST(Readout, RenderingsOfTheBoxOnASpotAndACurvePlot) {
  auto onSpot = MakeSpotPlot();
  SaveWithCursor(*onSpot, (112 - 90) / 45.0, (70 - 43) / 40.0, "readout_spot");
  EXPECT_EQ(onSpot->SelectedPeak(), 1);
  auto offSpots = MakeSpotPlot();
  SaveWithCursor(*offSpots, 0.02, 0.02, "readout_off_spots");
  EXPECT_EQ(offSpots->SelectedPeak(), -1);
  auto curves = MakeCurvePlot(2, 40);
  SaveWithCursor(*curves, 0.4, 0.3, "readout_curves");
}

}  // namespace
}  // namespace zefa
