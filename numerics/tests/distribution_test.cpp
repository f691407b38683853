/*
 * Pins down how a distribution builds, copies and edits its grid and values, from construction
 * with unusual ranges to index lookup and the debug dump. A grid of N intervals has N + 1 points,
 * so index N is the last valid one. Some statistics are cached beside the values, and several
 * cases check whether an edit carries the cache along, replaces it or drops it. The dump test
 * works through the globals gPaths and gDebugOutput and resets both.
 */
#include "numerics/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/constants.h"
#include "settings/debug_output.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "numerics/tests/distribution_fixtures.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

TEST(DistributionGrid, ConstructionTable) {
  struct Case {
    double xmin, xmax;
    int n;
    double expectedMin, expectedMax, expectedStep;
    int expectedN;
  };
  const Case cases[] = {
      {5, 5, 10, -5e-5, 5e-5, 1e-5, 10},  // equal ends re-centre on 0
      {0, 0, 0, 0, 0, 1e-5, 0},           // ... scaled by N
      {1, 3, 0, 1, 3, 2, 0},              // one point: divisor 1
      {0, 64, -1, 0, 64, 1, 64},          // default bin count
      {4, 0, 4, 4, 0, -1, 4},             // falling grid
  };
  for (const Case& c : cases) {
    distribution d(c.xmin, c.xmax, c.n, "mm", "X");
    EXPECT_DOUBLE_EQ(d.GetXmin(), c.expectedMin);
    EXPECT_DOUBLE_EQ(d.GetXmax(), c.expectedMax);
    EXPECT_DOUBLE_EQ(d.GetStep(), c.expectedStep);
    EXPECT_EQ(d.GetN(), c.expectedN);
    // Index N must be readable, and a new grid starts with zeros and no cached mean.
    EXPECT_EQ(d.GetValue(d.GetN()), 0.0);
    EXPECT_EQ(d.StoredMean(), kAbsentValue);
  }
  // The row with -1 bins above expects this default, since 64 / 64 gives its step of 1.
  EXPECT_EQ(gDefaultBinCount, 64);
}

TEST(DistributionGrid, TextsDefaultAndCopy) {
  distribution d(0, 1, 4);
  EXPECT_STREQ(d.GetUnit(), "unit");
  EXPECT_STREQ(d.GetName(), "dim");
  // GetUnit falls back on a default text, while UnitText shows that nothing is stored.
  EXPECT_EQ(d.UnitText(), nullptr);
  d.SetUnit("MeV/u");
  d.SetName("E");
  distribution copy(d);
  // Clearing the source after the copy shows that the copy holds its own texts.
  d.SetUnit(nullptr);
  EXPECT_STREQ(copy.GetUnit(), "MeV/u");
  EXPECT_STREQ(copy.NameText(), "E");
  EXPECT_EQ(d.UnitText(), nullptr);
}

TEST(DistributionGrid, SettersClampOrNot) {
  distribution d(0, 4, 4);
  // SetValue, AddValue and MultiplyValue raise a negative result to 0, as with 5 - 7 at point 3.
  // PutValue and ScaleValueAt store it as it is, so callers that need negative values must use
  // those two.
  d.SetValue(1, -2);
  d.PutValue(2, -2);
  d.AddValue(3, 5);
  d.AddValue(3, -7);
  d.PutValue(4, 2);
  d.MultiplyValue(4, -1);
  d.PutValue(0, 2);
  d.ScaleValueAt(0, -1);
  EXPECT_EQ(d.GetValue(1), 0.0);
  EXPECT_EQ(d.GetValue(2), -2.0);
  EXPECT_EQ(d.GetValue(3), 0.0);
  EXPECT_EQ(d.GetValue(4), 0.0);
  EXPECT_EQ(d.GetValue(0), -2.0);
}

TEST(DistributionGrid, AssignAndCopyKeepValuesAndStatistics) {
  distribution source = Filled(0, 2, {1, 2, 1});
  // Called for its side effect: it fills the cached mean, so that Assign has one to carry over.
  source.Mean();
  distribution target(5, 6, 7);
  target.Assign(source);
  EXPECT_EQ(target.GetN(), 2);
  EXPECT_EQ(target.GetValue(1), 2.0);
  EXPECT_DOUBLE_EQ(target.StoredMean(), 1.0);
  // After assignment the spline is rebuilt for the new grid.
  EXPECT_NEAR(target.SplineValue(1.0, 0, false), 2.0, 1e-12);
}

TEST(DistributionGrid, SetRangeKeepsValuesAndReportsTheMiddle) {
  distribution d = Filled(0, 4, {0, 0, 0, 0, 1});
  d.SetRange(10, 20);
  EXPECT_EQ(d.GetValue(4), 1.0);
  EXPECT_DOUBLE_EQ(d.GetX(2), 15.0);
  // SetRange leaves the middle of the new range as the mean, although all the weight sits at x =
  // 20. Setting a value, even to what it already was, drops that figure and the next call computes
  // 20.
  EXPECT_DOUBLE_EQ(d.Mean(), 15.0);
  d.SetValue(0, 0);
  EXPECT_DOUBLE_EQ(d.Mean(), 20.0);
}

TEST(DistributionGrid, ScaleX) {
  distribution d = Filled(0, 4, {0, 1, 2, 3, 4});
  // The weights equal the positions, so the mean is (1 + 4 + 9 + 16) / 10 = 3.
  EXPECT_DOUBLE_EQ(d.Mean(), 3.0);
  d.ScaleX(2, false);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 8.0);
  // The cached mean is multiplied along with the axis, 3 * 2 = 6, without a new pass over the
  // values.
  EXPECT_DOUBLE_EQ(d.StoredMean(), 6.0);
  // Scaling with makeRising on a rising grid keeps the cached mean right.
  d.ScaleX(0.5, true);
  EXPECT_DOUBLE_EQ(d.Mean(), 3.0);

  d.ScaleX(-1, false);
  EXPECT_EQ(d.Direction(), -1);
  // The axis now runs from 0 down to -4, so the lowest x is found at the last index.
  EXPECT_EQ(d.LowIndex(), 4);
  EXPECT_EQ(d.HighIndex(), 0);
  d.MakeRising();
  EXPECT_EQ(d.Direction(), 1);
  EXPECT_DOUBLE_EQ(d.GetXmin(), -4.0);
  // Reversing the grid must reverse the values too: the 4 that belonged to x = -4 moves from index
  // 4 to index 0.
  EXPECT_EQ(d.GetValue(0), 4.0);

  distribution r = Filled(0, 4, {0, 1, 2, 3, 4});
  r.ScaleX(-1, true);
  EXPECT_DOUBLE_EQ(r.GetXmin(), -4.0);
  EXPECT_EQ(r.GetValue(0), 4.0);

  distribution z = Filled(0, 4, {0, 1, 2, 3, 4});
  // A factor of 0 would put all points on one x, so a narrow grid around 0 with every value at 1
  // takes its place.
  z.ScaleX(0, false);
  EXPECT_DOUBLE_EQ(z.GetXmin(), -1e-5);
  EXPECT_DOUBLE_EQ(z.GetXmax(), 1e-5);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(z.GetValue(i), 1.0);
}

TEST(DistributionGrid, IndexOfAndFindBracket) {
  distribution d(0, 10, 10);
  // IndexOf rounds to the nearest point and holds positions outside the grid at its ends.
  EXPECT_EQ(d.IndexOf(3.4), 3);
  EXPECT_EQ(d.IndexOf(3.6), 4);
  EXPECT_EQ(d.IndexOf(-5), 0);
  EXPECT_EQ(d.IndexOf(50), 10);

  int i1 = 9, i2 = 9;
  // On a grid point the result is 0 and the indices are its two neighbours, 2 and 4. Between
  // points it is 1 with the enclosing pair, and outside the grid it is -1.
  EXPECT_EQ(d.FindBracket(3, i1, i2), 0);
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, 4);
  EXPECT_EQ(d.FindBracket(3.5, i1, i2), 1);
  EXPECT_EQ(i1, 3);
  EXPECT_EQ(i2, 4);
  EXPECT_EQ(d.FindBracket(11, i1, i2), -1);
  distribution flat(0, 0, 0);
  // The constructor would widen equal ends, so SetRange is used to reach the zero-width grid that
  // yields -2.
  flat.SetRange(1, 1);
  EXPECT_EQ(flat.FindBracket(1, i1, i2), -2);
}

TEST(DistributionGrid, TrimZeroEndsAndShift) {
  distribution d = Filled(0, 6, {0, 0, 1, 2, 0, 0, 0});
  d.TrimZeroEnds();
  // Only the points at x = 2 and 3 remain, and two points make one interval.
  EXPECT_EQ(d.GetN(), 1);
  EXPECT_DOUBLE_EQ(d.GetXmin(), 2.0);
  EXPECT_DOUBLE_EQ(d.GetXmax(), 3.0);
  EXPECT_EQ(d.GetValue(1), 2.0);
  d.ShiftX(10);
  EXPECT_DOUBLE_EQ(d.GetX(0), 12.0);
}

TEST(DistributionGrid, ClearAndBulkSetters) {
  distribution d(1, 3, 2);
  d.SetValuesToX();
  EXPECT_EQ(d.GetValue(2), 3.0);
  d.AddConstant(1);
  EXPECT_EQ(d.GetValue(0), 2.0);
  const double values[3] = {4, 5, 6};
  d.SetValues(values);
  EXPECT_EQ(d.GetValue(1), 5.0);
  // Fills the cached maximum with 6, so that the scaling below has something to double.
  d.MaxValue();
  d.ScaleValues(2);
  EXPECT_EQ(d.CachedMax(), 12.0);
  d.Clear();
  EXPECT_EQ(d.GetValue(2), 0.0);
  EXPECT_EQ(d.StoredMean(), 1.0);
}

TEST(DistributionGrid, SolidAngleConversions) {
  distribution d = Filled(-90, 90, {1, 1, 1, 1, 1});
  d.MultiplyBySin(true);
  // The factor is the magnitude of the sine: at -90 degrees it is +1, so values left of 0 stay
  // positive.
  EXPECT_NEAR(d.GetValue(0), 1.0, 1e-12);
  EXPECT_NEAR(d.GetValue(1), std::sin(45 * kDegToRad), 1e-12);
  EXPECT_EQ(d.GetValue(2), 0.0);
  d.DivideBySin(true);
  EXPECT_NEAR(d.GetValue(1), 1.0, 1e-12);
  // The zero at x = 0 lies among positive neighbours: the parabola through
  // points 1, 3 and 4 fills it.
  EXPECT_NEAR(d.GetValue(2), 1.0, 1e-12);

  // With false the axis is read in milliradians, so x = 2000 is an angle of 2 rad.
  distribution mrad = Filled(0, 2000, {0, 2});
  mrad.MultiplyBySin(false);
  EXPECT_NEAR(mrad.GetValue(1), 2 * std::sin(2.0), 1e-12);
}

TEST(DistributionGrid, DebugDumpWritesWhileTheSwitchIsOn) {
  const std::filesystem::path dir = testing::RunFolder() / "zefa_dump_test";
  std::filesystem::create_directories(dir);
  gPaths[kWorkDirectoryPath] = dir.string();
  distribution d = Filled(0, 1, {1, 2});
  d.SetUnit("mm");
  d.MaxValue();
  gDebugOutput = 1;
  d.DebugDump("first");
  gDebugOutput = 0;
  // With the switch off this call must add no line, which the second getline confirms.
  d.DebugDump("closes");
  std::ifstream in(dir / "distrib.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "first\t0.000000\t1.000000\t1.000000\t2.000000\tmm\tdim\t1.000000\t2.000000");
  EXPECT_FALSE(std::getline(in, line));
  // The folder is about to be removed, so the global path must not go on naming it.
  gPaths[kWorkDirectoryPath].clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zefa
