#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/constants.h"
#include "plot/mc_density_legend.h"
#include "plot/mc_density_matrix.h"
#include "plot/mc_records.h"
#include "plot/mc_trajectory_run.h"
#include "plot/tests/scripted_event_source.h"

namespace zefa {
namespace {

using testing::ScriptedEventSource;

TEST(DensityLegend, TextByKindAndCellScales) {
  ClassLegendMode29 legend("Edeposition", "MeV/particle", "Z", "mm", "X", "mm");
  const struct {
    int kind;
    const char* text;
  } cases[] = {
      {ClassLegendMode29::kPerXY, "dd( Edeposition [MeV/particle] ) / d( Z [mm] ) / d( X [mm] ) "},
      {ClassLegendMode29::kPerX, "d( Edeposition [MeV/particle] ) / d( Z [mm] ) "},
      {ClassLegendMode29::kPerY, "d( Edeposition [MeV/particle] ) / d( X [mm] ) "},
  };
  for (const auto& c : cases) {
    legend.kind = c.kind;
    EXPECT_EQ(legend.Text(), c.text);
  }
  legend.SetCellScales(-0.5, 0.25, true);  // cells 0.5 mm along the line, 0.25 mm across
  EXPECT_DOUBLE_EQ(legend.x.scale, 1.0);
  EXPECT_DOUBLE_EQ(legend.x.secondScale, 2.0);
  EXPECT_DOUBLE_EQ(legend.y.scale, 4.0);
  EXPECT_DOUBLE_EQ(legend.AcrossScale(true), 4.0);
  EXPECT_DOUBLE_EQ(legend.AreaScale(), 8.0);
  legend.SetCellScales(0, 0.25, false);  // a span of 0 counts as 1e-20
  EXPECT_DOUBLE_EQ(legend.x.scale, 1e20);
  EXPECT_DOUBLE_EQ(legend.y.scale, 1.0);
  const ClassLegendMode29 copy = legend;
  legend.x.name = "changed";
  EXPECT_EQ(copy.x.name, "Z");
}

TEST(WeightSharing, FallsOffTowardsTheNeighbourOnTheValuesSide) {
  EXPECT_TRUE(IsBetween(2, 3, 1));
  EXPECT_TRUE(IsBetween(1, 1, 3));
  EXPECT_FALSE(IsBetween(0.5, 3, 1));
  const struct {
    double t, below, at, above;
    WeightShare expected;
  } cases[] = {
      {1.05, 0.9, 1.0, 1.1, {2.0, 2.0, +1}},   // half way up to the row above
      {1.075, 0.9, 1.0, 1.1, {1.0, 3.0, +1}},  // three quarters up
      {0.95, 0.9, 1.0, 1.1, {2.0, 2.0, -1}},   // half way down
      {1.0, 0.9, 1.0, 1.1, {4.0, 0.0, 0}},     // exactly on the row: both tests hold, not shared
      {1.05, 1.0, 1.0, 1.0, {4.0, 0.0, 0}},    // rows without spread
      {1.05, 1.1, 1.0, 1.1, {4.0, 0.0, 0}},    // below equal to above
  };
  for (const auto& c : cases) {
    const WeightShare s = ShareWeight(4.0, c.t, c.below, c.at, c.above);
    EXPECT_NEAR(s.main, c.expected.main, 1e-12) << c.t;
    EXPECT_NEAR(s.rest, c.expected.rest, 1e-12) << c.t;
    EXPECT_EQ(s.restStep, c.expected.restStep) << c.t;
  }
}

TEST(ProfileValueTest, InterpolatesInsideTheLayerOnly) {
  const std::vector<double> curve = {0, 10, 30};  // over 0..2 mm
  EXPECT_DOUBLE_EQ(ProfileValue(curve, 2, 0.5), 5);
  EXPECT_DOUBLE_EQ(ProfileValue(curve, 2, 1.5), 20);
  EXPECT_DOUBLE_EQ(ProfileValue(curve, 2, 2), 30);
  EXPECT_DOUBLE_EQ(ProfileValue(curve, 2, 2.1), 0);
  EXPECT_DOUBLE_EQ(ProfileValue(curve, 2, -0.1), 0);
  EXPECT_DOUBLE_EQ(ProfileValue({}, 2, 1), 0);
}

TEST(DensityMatrix, KeepsItsStartRangeUntilLevelledAndMeansPerPassedEvent) {
  McDensityMatrix m;
  m.Reset(2, 1, true);
  EXPECT_DOUBLE_EQ(m.ZBottom(), 1e-5);
  EXPECT_DOUBLE_EQ(m.ZTop(), 1.0);
  EXPECT_NEAR(std::log10(m.Levels().valueColours[0].level), -5, 1e-6);
  EXPECT_NEAR(std::log10(m.Levels().valueColours[16].level), 0, 1e-4);
  m.Add(0, 8), m.CountPassed();
  m.Add(1, 2), m.CountPassed();
  EXPECT_DOUBLE_EQ(m.Value(0), 4);
  EXPECT_DOUBLE_EQ(m.Value(1), 1);
  m.Relevel();
  EXPECT_DOUBLE_EQ(m.ZBottom(), 0.9999);
  EXPECT_DOUBLE_EQ(m.ZTop(), 4 * 0.9999);
  EXPECT_EQ(m.Class(4, false), 16);
  EXPECT_EQ(m.Class(1, false), 0);
  EXPECT_EQ(m.Class(0.5, false), -1);
  std::vector<std::pair<int, int>> painted;
  const auto paint = [&](int i, int k) { painted.push_back({i, k}); };
  m.RepaintChanged(paint);
  m.RepaintChanged(paint);  // nothing changed: nothing painted again
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 16}, {1, 0}}));
  painted.clear();
  m.RepaintAll(paint);  // a resumed run paints every positive cell again
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 16}, {1, 0}}));
  const double onLevel5 = m.Levels().valueColours[5].level;
  EXPECT_EQ(m.Class(onLevel5, false), 5);
  EXPECT_EQ(m.Class(onLevel5, true), 4);  // strict: a value on a level is one class lower
  EXPECT_EQ(m.Class(m.Levels().valueColours[0].level, true), -1);
}

// Four columns along x (cells 0..4), three rows (0..3); rows of the plot space every 0.1.
McLineGrid TestGrid(bool alongX, double cellScale = 1) {
  McLineGrid g;
  g.cellScale = cellScale;
  g.alongX = alongX;
  g.cellsAlong = alongX ? 4 : 3;
  g.lineValue = [](int L) { return L + 0.5; };
  g.locate = [](double x, double y) {
    if (x < 0 || x >= 4 || y < 0 || y >= 3) return -1;
    return static_cast<int>(y) * 4 + static_cast<int>(x);
  };
  g.yPosition = [](double t) { return static_cast<int>(std::floor(t * 10)); };
  g.yValue = [](int p) { return p / 10.0; };
  return g;
}

struct DensityFixture {
  McDensityMatrix matrix;
  McCounters counters;
  std::vector<std::pair<int, int>> painted;
  int relevels = 0;
  // Weight 2 per mm over 0..3 mm (first curve), the coordinate rising from t0 by 0.1 per mm.
  std::vector<double> weight = {2, 2, 2, 2};
  std::vector<double> coordinate;
  McLineGrid grid;

  McRateDensityRun Run(McEventSource& source, bool alongX, double t0) {
    coordinate = {t0, t0 + 0.1, t0 + 0.2, t0 + 0.3};
    matrix.Reset(4, 3, true);
    McProfileReader profiles = [this, alongX](int) {
      return alongX ? McProfiles{weight, coordinate, 3} : McProfiles{coordinate, weight, 3};
    };
    grid = TestGrid(alongX, 5.0);
    return McRateDensityRun(
        source, profiles, grid, matrix, counters,
        [this](int i, int k) { painted.push_back({i, k}); }, [this] { ++relevels; });
  }
};

TEST(RateDensityRun, AddsTheWeightAlongTheLineAsAMeanPerPassedEvent) {
  DensityFixture f;
  ScriptedEventSource source(std::vector<McEvent>{{1, {1, 1}, {}}, {-5, {}, {}}, {1, {1, 1}, {}}});
  McRateDensityRun run = f.Run(source, true, 0.42);
  run.RunSlice(1);
  // Columns 0..2 lie in the layer (z 0.5, 1.5, 2.5), column 3 (z 3.5) beyond it.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(f.matrix.Value(c), 2 * 5.0, 1e-12) << c;
  EXPECT_DOUBLE_EQ(f.matrix.Value(3), 0);
  EXPECT_EQ(f.relevels, 1);  // levels at passed event 1
  run.RunSlice(2);           // a loss, then a second pass over the same cells
  EXPECT_EQ(f.counters.tried, 3);
  EXPECT_EQ(f.counters.passed, 2);
  EXPECT_NEAR(f.matrix.Value(1), 10.0, 1e-12);
  EXPECT_EQ(f.relevels, 1);  // next at 101
  EXPECT_EQ(source.passed.size(), 2u);
}

TEST(RateDensityRun, SharesAcrossACellBoundaryOnlyAlongTheHorizontal) {
  DensityFixture f;
  ScriptedEventSource source(std::vector<McEvent>{{1, {1, 1}, {}}});
  // z 0.5: t 0.95 lies half way between rows 0.9 and 1.0: half in cell row 0, half in row 1.
  McRateDensityRun run = f.Run(source, true, 0.9);
  run.RunSlice(1);
  EXPECT_NEAR(f.matrix.Value(0), 5.0, 1e-9);
  EXPECT_NEAR(f.matrix.Value(4), 5.0, 1e-9);
  // The line along y: the whole weight goes to the point's cell.
  DensityFixture g;
  ScriptedEventSource vertical(std::vector<McEvent>{{1, {1, 1}, {}}});
  McRateDensityRun down = g.Run(vertical, false, 0.9);
  down.RunSlice(1);
  EXPECT_NEAR(g.matrix.Value(0), 10.0, 1e-9);      // row z 0.5, x 0.95
  EXPECT_NEAR(g.matrix.Value(4 + 1), 10.0, 1e-9);  // row z 1.5, x 1.05
}

struct EnvelopeScript {
  std::vector<std::vector<double>> events;  // an empty one is rejected
  std::unique_ptr<distribution> envelope = CreateEnvelope(0.5, 3.5, 3);  // a point per column
  std::size_t next = 0;
  const distribution* operator()() {
    const std::vector<double>& e = events[next++ % events.size()];
    for (std::size_t i = 0; i < e.size(); ++i) envelope->PutValue(static_cast<int>(i), e[i]);
    return e.empty() ? nullptr : envelope.get();
  }
};

TEST(TrajectoryCountRun, CountsEachCellAlongTheEnvelopeUpToItsEnd) {
  McCellMatrix matrix;
  matrix.Reset(4, 3);
  McCounters counters;
  std::vector<std::pair<int, int>> painted;
  EnvelopeScript script{{{0.5, 1.5, 2.5, 2.5}, {}, {0.5, kAbsentValue, 2.5, 2.5}, {0.5, 7.0, 0.5, 0.5}}};
  const McLineGrid grid = TestGrid(true);
  McTrajectoryCountRun run(std::ref(script), grid, matrix, counters,
                           [&](int i, int k) { painted.push_back({i, k}); });
  run.RunSlice(4);
  EXPECT_EQ(counters.tried, 4);
  EXPECT_EQ(counters.passed, 3);  // the rejected event is only tried
  EXPECT_EQ(matrix.Count(0), 3);  // column 0, row 0 in every accepted event
  EXPECT_EQ(matrix.Count(4 + 1), 1);
  EXPECT_EQ(matrix.Count(8 + 2), 1);  // the first event only: the -777 of the third ends it
  EXPECT_EQ(matrix.Count(8 + 3), 1);
  EXPECT_EQ(matrix.Count(2), 1);  // the point outside the area (7.0) is skipped, the trajectory goes on
  EXPECT_EQ(painted.front(), (std::pair<int, int>{0, 0}));
}

}  // namespace
}  // namespace zefa
