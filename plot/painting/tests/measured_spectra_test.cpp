/*
 * Checks how a plot takes in measured spectra and what it paints from them. Two-dimensional
 * matrices are loaded for their bins, home range and scale, then drawn into a recording DC so that
 * the channels and their sum can be counted. One-dimensional event spectra are checked on the
 * curve they become. Bad input must be refused, and for a matrix the plot's mode must survive the
 * refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/recording_dc.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/tests/recorded_calls.h"

namespace zefa {
namespace {

using testing::CountStarting;

// Records a paint over an 800 x 600 client, then what `draw` adds with the
// same mapping.
template <class Draw>
std::vector<std::string> PaintThen(TMyPlot& plot, Draw draw) {
  ui::RecordingDC dc;
  MapLayoutSpace(dc, {0, 0, 800, 600});
  plot.Paint(dc, 35, 2, false, false);
  // The paint must run first, as it sets the inner area that the drawing uses; its own calls are
  // then cut off, so only those of `draw` are counted.
  const std::size_t before = dc.Calls().size();
  draw(dc);
  return {dc.Calls().begin() + static_cast<std::ptrdiff_t>(before), dc.Calls().end()};
}

bool HasText(const std::vector<std::string>& calls, const std::string& text) {
  // Quotes are part of the search, so "39" does not match a recorded "139".
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find("\"" + text + "\"") != std::string::npos; });
}

// 4 x 3 channels counting 1 .. 12 over x 0 .. 3 and y 0 .. 2 (bins 1).
Spectrum2DData SmallSpectrum(int kind = 0) {
  Spectrum2DData s{4, 3, 0, 3, 0, 2, kind, {}};
  // Counts run along x first: row 0 holds 1 to 4, row 1 holds 5 to 8 and row 2 holds 9 to 12.
  for (int k = 1; k <= 12; ++k) s.counts.push_back(static_cast<std::uint16_t>(k));
  return s;
}

TEST(Spectrum2D, LoadingSetsGridLayoutAndScale) {
  struct Case {
    int kind;
    double xBin, yBin;
  };
  // Kind 0 divides the range by the steps between channels, 3 / 3 and 2 / 2; kind 6 divides it by
  // the number of channels, 3 / 4 and 2 / 3.
  for (const Case c : {Case{0, 1.0, 1.0}, Case{6, 0.75, 2.0 / 3}}) {
    TMyPlot plot;
    ASSERT_TRUE(plot.LoadSpectrum2D(SmallSpectrum(c.kind)));
    EXPECT_EQ(plot.Mode(), kPlotSpectrum2D);
    EXPECT_DOUBLE_EQ(plot.Grid2D().xBin, c.xBin) << c.kind;
    EXPECT_DOUBLE_EQ(plot.Grid2D().yBin, c.yBin) << c.kind;
    // Half a bin and one more unit lie outside the range: -1.5 for kind 0 and -1.375 for kind 6.
    EXPECT_NEAR(plot.HomeX().low, -c.xBin / 2 - 1, 1e-12);
    EXPECT_NEAR(plot.HomeX().high, 3 + c.xBin / 2 + 1, 1e-12);
    EXPECT_EQ(plot.ZMin(), 1);
    EXPECT_TRUE(plot.HasColourScale());
  }
}

TEST(Spectrum2D, AnEmptyOrShortMatrixLeavesThePlotAsItWas) {
  TMyPlot plot;
  plot.SetMode(kPlotSpots);
  Spectrum2DData none{0, 3, 0, 3, 0, 2, 0, {}};
  Spectrum2DData shortOne = SmallSpectrum();
  // Eleven counts are left for 4 x 3 channels.
  shortOne.counts.pop_back();
  EXPECT_FALSE(plot.LoadSpectrum2D(none));
  EXPECT_FALSE(plot.LoadSpectrum2D(shortOne));
  EXPECT_EQ(plot.Mode(), kPlotSpots);
}

TEST(Spectrum2D, ChannelsPartlyOutsideTheAxesAreNeitherDrawnNorSummed) {
  TMyPlot plot;
  ASSERT_TRUE(plot.LoadSpectrum2D(SmallSpectrum()));
  // Channel i spans [i - 0.5, i + 0.5]: x 0 .. 3 keeps columns 1 and 2 whole.
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 3, -0.5, 2.5, false, false, false);
  double sum = 0;
  const std::vector<std::string> calls = PaintThen(plot, [&](ui::DC& dc) { sum = plot.DrawSpectrum2D(dc); });
  // All three rows fit, as y runs from -0.5 to 2.5. Columns 0 and 3 stick out by half a bin, which
  // leaves six channels and a sum of 39.
  EXPECT_EQ(sum, (2 + 3) + (6 + 7) + (10 + 11));
  EXPECT_EQ(CountStarting(calls, "FillRect"), 6);
  EXPECT_TRUE(HasText(calls, "SUM"));
  EXPECT_TRUE(HasText(calls, "in window"));
  EXPECT_TRUE(HasText(calls, "39"));
}

TEST(EventSpectrum, OneHistogramCurveOverTheChannels) {
  TMyPlot plot;
  EXPECT_FALSE(plot.LoadEventSpectrum({0, 9, {}}));
  ASSERT_TRUE(plot.LoadEventSpectrum({0, 9, {5, 0, 7, 100, 3, 2, 1, 0, 0, 4}}));
  EXPECT_EQ(plot.Mode(), kPlotEventSpectrum);
  ASSERT_EQ(plot.Curves().size(), 1u);
  EXPECT_EQ(plot.DrawMethod(), kDrawHorizontalHistogram);
  const distribution& curve = *plot.Curves()[0].curve;
  // GetN gives the last index, not the number of points: ten channels give 9.
  EXPECT_EQ(curve.GetN(), 9);
  EXPECT_EQ(curve.GetValue(3), 100);
  EXPECT_DOUBLE_EQ(curve.GetX(9), 9);
  EXPECT_NEAR(plot.HomeX().low, -0.5, 1e-12);  // bin (9 - 0 + 1) / 10
  EXPECT_NEAR(plot.HomeX().high, 9.5, 1e-12);
}

}  // namespace
}  // namespace zefa
