// Intersection files of the ray-tracing program: reading with its error codes,
// the order of the points, and the counting grid.

#include "tools/spectra/ray_tracing_intersections.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

class RayTracingIntersections : public ::testing::Test {
 protected:
  // Each call rewrites the same file and parses it into the same locations_, so what a test checks
  // afterwards comes from its latest Read.
  int Read(const std::string& text) { return locations_.ReadFile(folder_.Write("rays.motsec", text)); }
  testing::TempFolder folder_;
  Array_MOTER_location locations_;
};

TEST_F(RayTracingIntersections, ReadingCodes) {
  struct Case {
    const char* text;
    int code;
  };
  // A good file returns its number of points, and words after the sixth real are ignored. The
  // other rows stop on an error code even when an earlier line was complete.
  const Case cases[] = {
      {"1 5 0.1 0.2 0.3 0.4 0.5 0.6\n1 5 1 2 3 4 5 6 extra\n", 2},
      {"1 5 0.1 0.2 0.3 0.4 0.5 0.6\n\n", kMoterNoIntegers},  // a last empty line
      {"7\n", kMoterNoIntegers},
      {"1 5 0.1 0.2 0.3 0.4 0.5\n1 5 1 2 3 4 5 6\n", kMoterMissingReal},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.code) << c.text;
  // Holds the result of the last case only: its first line has five reals of six, so reading stops
  // before the second line. A size of 1 also shows that the points of the earlier cases were
  // dropped.
  EXPECT_EQ(locations_.FindLocation(5)->points.size(), 1u);  // the incomplete point is kept
  EXPECT_EQ(locations_.ReadFile(folder_ / "missing.motsec"), kMoterCannotOpen);
  EXPECT_EQ(locations_.Count(), 1);  // unchanged
}

TEST_F(RayTracingIntersections, InterleavedLocationsKeepTheirPointsLastFirst) {
  ASSERT_EQ(Read("0 10 1 0 0 0 0 0\n0 20 -1 0 0 0 0 0\n0 10 2 0 0 0 0 0\n0 20 -2 0 0 0 0 0\n0 10 3 0 0 0 0 0\n"), 5);
  ASSERT_EQ(locations_.Count(), 2);
  EXPECT_EQ(locations_.At(0).number, 10);
  EXPECT_EQ(locations_.FirstLocationCount(), 3);
  const auto& points = locations_.At(0).points;
  // Points stand newest first: X was read as 1, 2, 3 and is stored as 3, 2, 1.
  EXPECT_EQ(points[0].value[kMoterX], 3);
  EXPECT_EQ(points[2].value[kMoterX], 1);
  double min = 0, max = 0;
  ASSERT_TRUE(locations_.MinMax(1, kMoterX, min, max));
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, -1);
  EXPECT_FALSE(locations_.MinMax(2, kMoterX, min, max));
}

TEST_F(RayTracingIntersections, GridPairsTheLastPointsOfEachLocation) {
  std::string text;
  for (int k = 0; k < 100; ++k) text += "0 1 " + std::to_string(k) + " 0 0 0 0 0\n";
  for (int k = 0; k < 90; ++k) text += "0 2 5 0 0 0 0 0\n";  // all at one x
  ASSERT_EQ(Read(text), 190);
  MOTER_struct_plot grid(51, 1, 0, kMoterX, kMoterX, locations_);
  ASSERT_EQ(grid.Fill(), 1);
  EXPECT_EQ(grid.xMin, 5);
  // With every x equal to 5 the span is zero, so a width of 0.01 is used instead; 51 cells make 50
  // steps.
  EXPECT_NEAR(grid.xStep, 0.01 / 50, 1e-15);
  double counted = 0, column0 = 0;
  // Cells are stored column by column, so the first 51 entries are the y cells of x column 0.
  for (int j = 0; j < 51; ++j) column0 += grid.count[j];
  for (double c : grid.count) counted += c;
  EXPECT_EQ(counted, 90);
  EXPECT_EQ(column0, 90);
  // The last 90 points of location 1 (x 10..99) are the ones counted.
  EXPECT_EQ(grid.yMin, 0);
  // yMin covers all 100 points, but y 0 to 9 have no partner among the 90 points of the other
  // location, which leaves the lowest cell empty.
  EXPECT_EQ(grid.count[0 * 51 + 0], 0);
  EXPECT_GT(grid.count[0 * 51 + 50], 0);

  MOTER_struct_plot missingX(51, 5, 0, kMoterX, kMoterX, locations_);
  EXPECT_EQ(missingX.Fill(), -1);
  MOTER_struct_plot missingY(51, 0, 5, kMoterX, kMoterX, locations_);
  EXPECT_EQ(missingY.Fill(), -2);
}

}  // namespace
}  // namespace zefa
