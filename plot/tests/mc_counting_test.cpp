/*
 * Checks Monte Carlo counting from single events to the painted plot and its statistics box. A run
 * draws events from a scripted source, counts them in McCounters, locates their cells and adds to
 * a McCellMatrix, whose count levels decide the colour class handed to the painter. The run works
 * on the matrix and counters of its caller, so the tests read the results there after each slice.
 * Rates use times passed in by the test, so no result depends on a real clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "plot/mc_cell_raster.h"
#include "plot/mc_counting.h"
#include "plot/mc_counting_run.h"
#include "plot/mc_statistics_box.h"
#include "plot/tests/scripted_event_source.h"

namespace zefa {
namespace {

using testing::ScriptedEventSource;

TEST(CountLevels, FollowTheTopCountGeometrically) {
  const CountLevels expected = {1, 2, 3, 4, 6, 10, 15, 23, 35, 55, 85, 133, 206, 321, 500};
  // For example, 500^(4/14) is 5.90, which becomes 6. Rounding up gives whole counts, and the last
  // level is the top count itself.
  EXPECT_EQ(ComputeCountLevels(500), expected);
  // By hand: ceil of 500^(i/14) unless within 1e-4 above an integer.
  for (int top : {20, 1000, 32000}) {
    const CountLevels l = ComputeCountLevels(top);
    for (int i = 0; i < kCountLevelCount; ++i) {
      const double v = std::pow(top, i / 14.0);
      EXPECT_NEAR(l[i], v, 1.0) << top << " " << i;
      EXPECT_GE(l[i] + 1e-4, v);
    }
  }
}

// The class is the index of the highest level reached, and -1 means an empty cell. The strict
// comparison would leave a count of 1 without a class, so it is held at 0.
TEST(CountLevels, LiveClassesUseLessOrEqualRepaintsLessThan) {
  const CountLevels l = ComputeCountLevels(500);
  EXPECT_EQ(CountClass(l, 0, false), -1);
  EXPECT_EQ(CountClass(l, 1, false), 0);
  EXPECT_EQ(CountClass(l, 6, false), 4);
  EXPECT_EQ(CountClass(l, 6, true), 3);  // a count on a level is one class lower after a repaint
  EXPECT_EQ(CountClass(l, 1, true), 0);
  EXPECT_EQ(CountClass(l, 32000, true), 14);
}

// Feeds the rates through one after another and collects the intervals met. A set drops order and
// repeats, so a limit shows up as a next value that is missing.
std::set<int> IntervalsVisited(int mode, const std::vector<long>& rates) {
  std::set<int> seen;
  int n = InitialCheckInterval(mode);
  seen.insert(n);
  for (long r : rates) seen.insert(n = NextCheckInterval(n, r, CheckRule(mode)));
  return seen;
}

TEST(CheckInterval, DividesFromOneHundredSixtyUpAndMultipliesBelowEightHundred) {
  // Slow samples down to the floor, then fast ones up to the ceiling.
  const std::vector<long> slowThenFast = {0, 0, 0, 0, 0, 1000000, 1000000, 1000000};
  // Slow samples divide by four in whole numbers: 5000, 1250, 312, 78, and 78 stays because it is
  // below 160. Fast ones multiply back to 312 and 1248, where 800 is exceeded and the growth ends.
  EXPECT_EQ(IntervalsVisited(20, slowThenFast), (std::set<int>{5000, 1250, 312, 78, 1248}));
  EXPECT_EQ(IntervalsVisited(26, slowThenFast), (std::set<int>{5000, 1250, 312, 78, 1248}));
  const std::vector<long> fast = {1000000, 1000000, 1000000, 1000000};
  EXPECT_EQ(IntervalsVisited(27, fast), (std::set<int>{40, 160, 640, 2560}));
  EXPECT_EQ(IntervalsVisited(28, fast), (std::set<int>{40, 160, 640, 2560}));
  // Trajectory plots: rate density from 10 and down to 10, counts stay at 40 and above.
  const std::vector<long> fastThenSlow = {1000000, 1000000, 1000000, 1000000, 0, 0, 0, 0, 0};
  EXPECT_EQ(IntervalsVisited(29, fastThenSlow), (std::set<int>{10, 40, 160, 640, 2560}));
  EXPECT_EQ(IntervalsVisited(30, fastThenSlow), (std::set<int>{40, 160, 640, 2560}));
}

TEST(McCountersTest, FoldWithoutAJumpInTheTotals) {
  McCounters c;
  c.tried = kCounterFoldLimit;
  c.passed = 10;
  // Nothing moves at the limit itself. One event later the limit goes into the carried part and 1
  // stays in the counter, so the total still reads limit + 1.
  c.Fold();
  EXPECT_EQ(c.tried, kCounterFoldLimit);
  ++c.tried;
  c.Fold();
  EXPECT_EQ(c.tried, 1);
  EXPECT_DOUBLE_EQ(c.TriedTotal(), kCounterFoldLimit + 1.0);
  ++c.tried;
  EXPECT_DOUBLE_EQ(c.TriedTotal(), kCounterFoldLimit + 2.0);
  EXPECT_DOUBLE_EQ(c.PassedTotal(), 10);
  McCounters none;
  none.passed = 3;
  EXPECT_DOUBLE_EQ(none.Efficiency(), 300);  // the divisor is at least 1
}

// Add returns the new class when a count reaches another level and -1 when the class is unchanged,
// so a caller need repaint only on a change.
TEST(McCellMatrixTest, CellStopsAtTheLimitAndClassesRiseOnlyOnLevels) {
  McCellMatrix m;
  m.Reset(4, 3);
  EXPECT_EQ(m.CellCount(), 12);
  EXPECT_EQ(m.Add(5), 0);   // 0 -> 1: class 0
  EXPECT_EQ(m.Add(5), 1);   // 2
  EXPECT_EQ(m.Add(5), 2);   // 3
  EXPECT_EQ(m.Add(5), 3);   // 4
  EXPECT_EQ(m.Add(5), -1);  // 5: still class 3
  EXPECT_EQ(m.Add(99), 0);  // limited to the last cell
  EXPECT_EQ(m.Count(11), 1);
  for (int i = 0; i < 40000; ++i) m.Add(0);
  EXPECT_EQ(m.Count(0), kCellCountLimit);
  EXPECT_EQ(m.TopCount(), kCellCountLimit);
  // The levels are rebuilt from the top count, so the last one now equals the cell limit.
  EXPECT_TRUE(m.UpdateLevels());
  EXPECT_EQ(m.Levels().back(), kCellCountLimit);
}

// Holds what a run writes to, and logs each painted cell with its class. The painter captures this
// fixture, so the fixture must outlive the run.
struct RunFixture {
  McCellMatrix matrix;
  McCounters counters;
  std::vector<std::pair<int, int>> painted;
  // Cells of width 1 over [0, 4) x [0, 3).
  McCountingRun::CellLocator locate = [](double x, double y) {
    // The upper edges are excluded, since x = 4 would otherwise land in the first cell of the next
    // row.
    if (x < 0 || x >= 4 || y < 0 || y >= 3) return -1;
    return static_cast<int>(y) * 4 + static_cast<int>(x);
  };
  RunFixture() { matrix.Reset(4, 3); }
  McCountingRun Run(int mode, McEventSource& source) {
    return McCountingRun(mode, source, matrix, counters, locate, [this](int i, int k) { painted.push_back({i, k}); });
  }
};

TEST(McCountingRunTest, TwoFragmentEventsCountOnceAndFillTwoCells) {
  RunFixture f;
  ScriptedEventSource source({
      {2, {0.5, 0.5}, {3.5, 2.5}},    // both fragments
      {1, {}, {1.5, 0.5}},            // only the second one
      {-72, {0.5, 0.5}, {0.5, 0.5}},  // lost
      {1, {2.5, -777}, {}},           // a -777 value
      {1, {9, 9}, {}},                // outside the cells: passes, no cell
  });
  McCountingRun run = f.Run(26, source);
  EXPECT_EQ(run.RunSlice(5), McCountingRun::Stop::kSliceDone);
  // All five events are tried, but the lost one and the one with -777 do not pass. The point (3.5,
  // 2.5) falls in cell 2 x 4 + 3 = 11.
  EXPECT_EQ(f.counters.tried, 5);
  EXPECT_EQ(f.counters.passed, 3);
  EXPECT_EQ(f.matrix.Count(0), 1);
  EXPECT_EQ(f.matrix.Count(11), 1);
  EXPECT_EQ(f.matrix.Count(1), 1);
  EXPECT_EQ(f.painted, (std::vector<std::pair<int, int>>{{0, 0}, {11, 0}, {1, 0}}));
  EXPECT_EQ(source.passed.size(), 4u);
}

TEST(McCountingRunTest, SwappedAxesAndTheAutomaticEventLimit) {
  RunFixture f;
  // Unswapped, y = 3.5 lies above the cells; swapped, the point becomes (3.5, 2.5) in cell 11.
  ScriptedEventSource source(std::vector<McEvent>{{1, {2.5, 3.5}, {}}});
  McCountingRun run = f.Run(26, source);
  run.SetSwapAxes(true);
  run.SetAutomatic(true);
  EXPECT_EQ(run.RunSlice(kAutomaticRunEventLimit), McCountingRun::Stop::kSliceDone);
  // The limit stops the run only once it is exceeded, so one more event is tried before the stop.
  EXPECT_EQ(run.RunSlice(10), McCountingRun::Stop::kEventLimit);
  EXPECT_EQ(f.counters.tried, kAutomaticRunEventLimit + 1);
  EXPECT_EQ(f.matrix.Count(2 * 4 + 3), kCellCountLimit);
}

TEST(McCountingRunTest, ExhaustedInputRaysAreNotCounted) {
  RunFixture f;
  ScriptedEventSource source({{0, {0.5, 0.5}, {}}, {-911, {}, {}}});
  McCountingRun run = f.Run(28, source);
  // The code -911 ends the slice before the event is counted, so only the first ray is in the
  // total.
  EXPECT_EQ(run.RunSlice(10), McCountingRun::Stop::kInputExhausted);
  EXPECT_EQ(f.counters.tried, 1);
}

TEST(McCountingRunTest, RateSamplesAdaptTheCheckInterval) {
  RunFixture f;
  ScriptedEventSource source(std::vector<McEvent>{{0, {0.5, 0.5}, {}}});
  McCountingRun run = f.Run(20, source);
  run.Begin(100);
  run.RunSlice(4999);
  // Mode 20 starts with an interval of 5000, so 4999 events are not yet enough for a sample,
  // whatever the time.
  EXPECT_FALSE(run.SampleRates(101));
  run.RunSlice(1);
  EXPECT_TRUE(run.SampleRates(110));  // 5000 passed in 10 s: 500 pps, slow
  EXPECT_EQ(run.CurrentRate(), 500);
  EXPECT_EQ(run.CheckInterval(), 1250);
  EXPECT_DOUBLE_EQ(run.AverageRate(), 500);
}

TEST(McCountingRunTest, AResumedRunRepaintsWithTheStrictComparison) {
  McCellMatrix m;
  m.Reset(2, 1);
  for (int i = 0; i < 6; ++i) m.Add(0);  // on level 4 (6)
  m.Add(1);
  std::vector<std::pair<int, int>> painted;
  m.RepaintCounted([&](int i, int k) { painted.push_back({i, k}); });
  // The count of 6 would be class 4 when painted live, but the repaint gives 3.
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 3}, {1, 0}}));
}

TEST(McStatisticsBox, EfficiencyBeamAndRatesByMode) {
  McCounters c;
  c.passed = 25;
  c.tried = 200;
  const McRates rates{1234, 5678.9, 1e3};
  const auto fission = McStatisticsLines(26, c, rates);
  ASSERT_EQ(fission.size(), 5u);
  EXPECT_EQ(fission[0].text, "SUM");
  EXPECT_EQ(fission[1].text, "2.500e+01");
  EXPECT_EQ(fission[3].text, "1234 pps");
  EXPECT_EQ(fission[4].text, "Eff:    12.5%");
  // Building the lines also stores the efficiency in this global, here 100 x 25 / 200.
  EXPECT_DOUBLE_EQ(gLastMCEfficiency, 12.5);
  EXPECT_EQ(McStatisticsLines(28, c, rates)[3].text, "5.68e+03 pps");
  // Mode 20 multiplies the beam per event by the passed events, 25 x 1000, and shows no efficiency
  // here.
  EXPECT_EQ(McStatisticsLines(20, c, rates)[4].text, "Beam: 2.5e+04");
  McRates catcher = rates;
  catcher.boundedEfficiency = 99.5;
  catcher.stoppedRate = 1.2e6;
  catcher.survived = 99.9;
  catcher.catcherKind = 1;
  const auto catcherLines = McStatisticsLines(27, c, catcher);
  // Four common lines, the efficiency within the bounds, and four lines for the second box.
  ASSERT_EQ(catcherLines.size(), 9u);
  EXPECT_EQ(catcherLines[4].text, "Eff(+bounds):    99.5%");
  EXPECT_FALSE(catcherLines[4].secondBox);
  const char* second[] = {"Fragments (@catcher)", " 1.2e+06 pps", "Survived (no bounds)", "    99.9 %"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(catcherLines[5 + i].text, second[i]);
    EXPECT_TRUE(catcherLines[5 + i].secondBox);
  }
  catcher.catcherKind = 2;
  EXPECT_EQ(McStatisticsLines(27, c, catcher)[5].text, "Projectile(@catcher)");
  McCounters none;
  none.passed = 1;
  EXPECT_EQ(McStatisticsLines(26, none, rates)[4].text, "Eff:     100%");
}

TEST(McStatisticsBox, RateWeightedIsotopeRunsAddTheRateAndTheBeam) {
  McCounters c;
  c.passed = 25;
  c.tried = 200;
  McRates rates{1234, 5678.9, 1e3};
  rates.summedRate = 4e4;
  rates.crossSections = true;
  const auto lines = McStatisticsLines(29, c, rates);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5].text, "Rate (pps)");
  // 25 x 40000 / 200 = 5000.
  EXPECT_EQ(lines[6].text, "5.000e+03");  // passed x summed rate / tried
  EXPECT_EQ(lines[7].text, "Beam: 2.0e+05");  // beam per event x tried
  rates.beamLine = false;
  EXPECT_EQ(McStatisticsLines(30, c, rates).size(), 7u);
  struct Case {
    int mode;
    double summedRate;
    bool crossSections;
    int tried;
  };
  // Each case breaks one condition for the extra lines: the mode, a summed rate above zero, cross
  // sections, or at least one tried event, without which the rate would divide by zero.
  for (const Case& k : {Case{20, 4e4, true, 200}, Case{26, 4e4, true, 200}, Case{28, 0, true, 200},
                        Case{28, 4e4, false, 200}, Case{28, 4e4, true, 0}}) {
    rates.summedRate = k.summedRate;
    rates.crossSections = k.crossSections;
    c.tried = k.tried;
    EXPECT_EQ(McStatisticsLines(k.mode, c, rates).size(), 5u) << k.mode << " " << k.summedRate;
  }
}

TEST(McCellRasterTest, CellsCountRowsFromTheBottom) {
  McCellRaster r;
  r.Reset(3, 2, 2);
  CountColours colours{};
  colours[4] = 0xff112233;
  r.SetColours(colours);
  // Pixel rows run from the top while cell rows run from the bottom, so with cells of 2 x 2 pixels
  // cell 1 covers x 2 to 3 and y 2 to 3.
  r.PaintCell(1, 4);  // bottom row, middle column
  EXPECT_EQ(r.Width(), 6);
  EXPECT_EQ(r.Height(), 4);
  EXPECT_EQ(r.Pixel(2, 2), 0xff112233u);
  EXPECT_EQ(r.Pixel(3, 3), 0xff112233u);
  EXPECT_EQ(r.Pixel(2, 1), 0u);
  EXPECT_EQ(r.Pixel(4, 3), 0u);
  // Valid cells are 0 to 5; an index past them must be ignored and not written beyond the image.
  r.PaintCell(6, 4);  // beyond the cells
  r.Clear();
  EXPECT_EQ(r.Pixel(2, 2), 0u);
}

}  // namespace
}  // namespace zefa
