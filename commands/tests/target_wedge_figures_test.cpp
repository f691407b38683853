// The target-wedge grid and statistics file: the axes by mode and wedges, the
// figures of two points worked out by hand, and the file after an abort.

#include "commands/target_wedge_figures.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

// The widths 900, 450 and 30 are the numerators of the steps expected in the grid test. The wedge
// point counts keep their defaults, so changing a default also changes the expected counts and
// steps.
TargetWedgeSettings Ranges() {
  TargetWedgeSettings s;
  s.targetMin = 100, s.targetMax = 1000;
  s.wedge1Min = 50, s.wedge1Max = 500;
  s.wedge2Min = 10, s.wedge2Max = 40;
  return s;
}

TEST(TargetWedgeGridTest, AxesFollowTheModeAndTheWedgesPresent) {
  // Mode 0 puts the target on x and the first wedge on y; mode 1 puts the first wedge on x and the
  // second on y. A step divides the range by the intervals, not the points: 20 points over 900
  // give 900 / 19.
  struct Case {
    int mode, targetPoints;
    bool wedge1, wedge2;
    int nx, ny;
    double xStep, yStep;
  } cases[] = {
      {0, 20, true, false, 20, 15, 900.0 / 19, 450.0 / 14},  // "T_N" 20, "W_N" 15 by default
      {0, 20, false, false, 20, 1, 900.0 / 19, 450},         // no wedge: one row
      {1, 20, true, false, 15, 1, 450.0 / 14, 30},           // no second wedge: one row
      {1, 20, true, true, 15, 15, 450.0 / 14, 30.0 / 14},
      {0, 1, true, false, 1, 15, 900, 450.0 / 14},  // a single point takes the whole range
  };
  for (const Case& c : cases) {
    TargetWedgeSettings s = Ranges();
    s.mode = c.mode;
    s.targetPoints = c.targetPoints;
    const TargetWedgeGrid grid = MakeTargetWedgeGrid(s, c.wedge1, c.wedge2);
    EXPECT_EQ(grid.x.count, c.nx) << c.mode << c.wedge1 << c.wedge2;
    EXPECT_EQ(grid.y.count, c.ny) << c.mode << c.wedge1 << c.wedge2;
    EXPECT_DOUBLE_EQ(grid.x.step, c.xStep) << c.mode << c.wedge1 << c.wedge2;
    EXPECT_DOUBLE_EQ(grid.y.step, c.yStep) << c.mode << c.wedge1 << c.wedge2;
  }
}

// Rate 1000 pps and purity 0.5 at point 0, 100 pps and purity 1.0 at point 1;
// weights 1, 1 and 0.1.
struct TwoPoints {
  // The order matters: each point is tracked first, because normalising needs the extremes of the
  // whole run, then the figures are combined, and the text is written last from the result.
  explicit TwoPoints(bool aborted) {
    points[0].figures.t = 100, points[0].figures.w = 50, points[0].slope = 2.5;
    points[1].figures.t = 100, points[1].figures.w = 500;
    // The purity comes from the rate and the total, 1000 / 2000 = 0.5. The 1e-30 is the threshold
    // a rate must exceed to count, and the next argument is the index reported in the statistics.
    TrackTargetWedgePoint(points[0], 1000, 2000, 1e-30, 0, figures);
    TrackTargetWedgePoint(points[1], 100, 100, 1e-30, 1, figures);
    CombineTargetWedgeFigures(points, Ranges(), figures, aborted);
    log = TargetWedgeLog(points, figures, 0, aborted);
  }
  // Three elements for two tracked points: the third never gets a rate and shows what happens to a
  // point without figures.
  std::vector<TargetWedgePoint> points = std::vector<TargetWedgePoint>(3);
  TargetWedgeFigures figures;
  std::string log;
};

TEST(TargetWedgeFiguresTest, TheFileHoldsTheFiguresWorkedOutByHand) {
  const TwoPoints run(false);
  // The comparison is exact, so trailing blanks and tabs count. Point 0 combines to 1 * 1 + 1 *
  // 0.5 + 0.1 * 0.5 = 1.55, point 1 to 0 + 1 + 0 = 1. The last block repeats rate, purity and
  // product at the point with the largest combined figure.
  EXPECT_EQ(run.log,
            "N\tTarget       \tWedge          \tRate        \tTotal        \tPurity       \tRateN       \tPurityN      "
            "\tIP_N      \tCombined  \tWedgeAngle\n"
            "0\t1.000e+02 \t5.000e+01 \t1.000e+03 \t2.000e+03 \t5.000e-01 \t1.000e+00 \t5.000e-01 \t5.000e-01 "
            "\t1.550e+00 \t2.500e+00 \n"
            "1\t1.000e+02 \t5.000e+02 \t1.000e+02 \t1.000e+02 \t1.000e+00 \t0.000e+00 \t1.000e+00 \t0.000e+00 "
            "\t1.000e+00 \t0.000e+00 \n"
            "\n=============== statistics ==================\n\n"
            "model    \tmaximum     \tTarget    \tWedge      \tindex\n"
            "Intensity\t1.000e+03 \t1.000e+02 \t5.000e+01 \t0\n"
            "Purity   \t1.000e+00 \t1.000e+02 \t5.000e+02 \t1\n"
            "IP       \t5.000e-01 \t1.000e+02 \t5.000e+01 \t0\n"
            "Combined \t1.550e+00 \t1.000e+02 \t5.000e+01 \t0\n"
            "\n\n=============== for combined plot ==================\n\n"
            "model    \tIntensity     \tPurity     \tIP\n"
            "Combined \t1.000e+03 \t5.000e-01 \t5.000e-01 \n");
  // The untracked point keeps the marker -777 and has no row in the table.
  EXPECT_EQ(run.points[2].figures.combined, -777);
  // The largest total is tracked as well, although the statistics have no row for it.
  EXPECT_EQ(run.figures.total.maximum, 2000);
}

TEST(TargetWedgeFiguresTest, AnAbortedRunWritesOnlyTheMaximaFoundSoFar) {
  const TwoPoints run(true);
  // Tracking has already gathered the rate and purity maxima point by point. The table and the IP
  // and Combined rows need the combining step of a finished run, so they are absent while the
  // headings stay.
  EXPECT_EQ(run.log,
            "\n=============== statistics ==================\n\n"
            "model    \tmaximum     \tTarget    \tWedge      \tindex\n"
            "Intensity\t1.000e+03 \t1.000e+02 \t5.000e+01 \t0\n"
            "Purity   \t1.000e+00 \t1.000e+02 \t5.000e+02 \t1\n"
            "\n\n=============== for combined plot ==================\n\n"
            "model    \tIntensity     \tPurity     \tIP\n");
}

TEST(TargetWedgeFiguresTest, NoRateAboveTheThresholdWritesNothing) {
  std::vector<TargetWedgePoint> points(1);
  TargetWedgeFigures figures;
  // A rate of 1e-40 lies below the threshold of 1e-30, so the point keeps -777 and the whole text
  // is empty, headings included.
  TrackTargetWedgePoint(points[0], 1e-40, 1.0, 1e-30, 0, figures);
  CombineTargetWedgeFigures(points, Ranges(), figures, false);
  EXPECT_EQ(TargetWedgeLog(points, figures, 1, false), "");
  EXPECT_EQ(points[0].figures.rate, -777);
}

}  // namespace
}  // namespace zefa
