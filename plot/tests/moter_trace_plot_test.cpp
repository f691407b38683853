// The trace plots of the ray-tracing results: curves of the selected rays,
// titles, flat derivatives without modification and the block markers.

#include "plot/moter_trace_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

// ray, Time, unused, S, X, BX, Y, BY, Z, BZ, VZ, T, P, BT.
std::string MoterPlotLine(int ray, int i) {
  return std::to_string(ray) + " " + std::to_string(i) + " 0 0 " + std::to_string(ray * i) + " " +
         std::to_string(0.1 * i) + " 2 0.3 0 0.4 1 0.5 0.25 1.5\n";
}

class MoterTracePlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text = "!BLOCK 1 2 0 1 3 0 0.5 0.7 \"Q1\"\n!BLOCK 1 5 0 3 4 0 0 0\n";
    for (int ray = 1; ray <= 3; ++ray)
      for (int i = 0; i < 5; ++i) text += MoterPlotLine(ray, i);
    ASSERT_EQ(data_.ReadTraceFile(folder_.Write("rays.motrace", text)), 1);
    data_.ComputeDistributions(false, 0);
  }
  testing::TempFolder folder_;
  MoterTraceData data_;
};

TEST_F(MoterTracePlotTest, SelectedRaysGiveOneNamedCurveEach) {
  TMyPlot raw;
  FillMoterTracePlot(raw, MoterTracePlot::kRaw, kRawX, MoterSelectedRays(data_, 0), MoterRawPlotFrame(kRawX), {});
  ASSERT_EQ(raw.Curves().size(), 3u);
  EXPECT_EQ(raw.Curves()[1].name, "2");
  EXPECT_EQ(raw.Title(), "X");
  EXPECT_EQ(raw.YTitle(), "X");
  EXPECT_TRUE(raw.BlockPositions().empty());

  TMyPlot third;
  FillMoterTracePlot(third, MoterTracePlot::kField, kFieldDBX, MoterSelectedRays(data_, 3), MoterFieldPlotFrame(3),
                     MoterBlockMarkers(data_.Blocks(), 0));
  ASSERT_EQ(third.Curves().size(), 1u);
  EXPECT_EQ(third.Curves()[0].name, "3");
  EXPECT_EQ(third.Title(), "dBX/dZ");
  const distribution2& derivative = *third.Curves()[0].curve;
  EXPECT_EQ(derivative.MinValidValue(), 0);  // no modification: flat zero
  EXPECT_EQ(derivative.MaxValidValue(), 0);
  EXPECT_EQ(third.BlockPositions().size(), 2u);

  TMyPlot none;
  FillMoterTracePlot(none, MoterTracePlot::kRaw, kRawX, MoterSelectedRays(data_, 4), MoterRawPlotFrame(0), {});
  EXPECT_TRUE(none.Curves().empty());
}

TEST_F(MoterTracePlotTest, MarkersShowTheAperturesOfTheirVariant) {
  struct Case {
    int variant;
    double y2;  // upper edge of the first block (half-apertures X 0.5, Y 0.7)
  };
  const Case cases[] = {{0, 10000}, {1, 0.5}, {2, 0.7}};
  for (const Case& c : cases) {
    const auto markers = MoterBlockMarkers(data_.Blocks(), c.variant);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].x1, 1);
    EXPECT_EQ(markers[0].x2, 3);
    EXPECT_EQ(markers[0].y2, c.y2) << c.variant;
    EXPECT_EQ(markers[1].y2, 10000) << c.variant;  // no aperture: full height
  }
}

}  // namespace
}  // namespace zefa
