/*
 * Tests contours in three respects: their files, the point-in-polygon test, and the statistics of
 * the cells they enclose. File tests compare exact bytes and also check that a failed save leaves
 * the old file alone. The polygon test is checked on hand-picked points and against a separate
 * crossing count on random polygons. Statistics are compared with sums worked out in the test,
 * first on a bare contour and then through a plot that owns one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plot/contour.h"
#include "plot/my_plot.h"
#include "testing/save_troubles.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder that is created before it and removed with its contents afterwards.
// Files are read and written in binary mode, so line ends are compared as they are on disk.
class ContourFile : public ::testing::Test {
 protected:
  fs::path dir_ = testing::RunFolder() / "contour_test";
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // contour reads it.
  void Write(const std::string& path, const char* text) const { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(ContourFile, WrittenPointsReadBackToFiveSignificantDigits) {
  Contour c;
  const double xs[] = {1.234567, -0.000123456789, 98765.4321, 3};
  const double ys[] = {2.5, 1e-7 * 3.14159265, -42.424242, 1e6 + 7};
  for (int i = 0; i < 4; ++i) c.AddPoint(xs[i], ys[i], true);
  const std::string path = Path("gate.contour");
  ASSERT_EQ(c.WriteFile(path.c_str(), "first\nsecond"), 1);
  EXPECT_EQ(c.Name(), "gate");
  std::string comments;
  Contour back(path.c_str(), &comments);
  ASSERT_EQ(back.GetPointCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // Rounding to five significant digits shifts a value by at most 5e-5 of itself: 1.234567 read
    // back as 1.2346 is off by 0.000033, with 0.000062 allowed.
    EXPECT_NEAR(back.GetX(i), xs[i], 5e-5 * std::fabs(xs[i])) << i;
    EXPECT_NEAR(back.GetY(i), ys[i], 5e-5 * std::fabs(ys[i])) << i;
    EXPECT_TRUE(back.IsInDataUnits(i));
  }
  // The contour was never closed before writing; reading two or more points closes it.
  EXPECT_TRUE(back.Closed());
  EXPECT_TRUE(back.HasFile());
  EXPECT_EQ(back.Name(), "gate");
  // Comment lines come back without their exclamation marks, joined by a carriage return and line
  // feed, with two trailing spaces.
  EXPECT_EQ(comments, "first\r\nsecond  ");
}

TEST_F(ContourFile, CommentLinesGetOneExclamationMarkAndNoSecond) {
  Contour c;
  c.AddPoint(1, 2, true);
  const std::string path = Path("c.contour");
  ASSERT_EQ(c.WriteFile(path.c_str(), "!already\nplain\r\n!again"), 1);
  // Each number is padded to ten characters with one blank between them, and no line end follows
  // the last point. The carriage return after "plain" is kept.
  EXPECT_EQ(Read(path), "!already\n!plain\r\n!again\n1          2         ");
}

TEST_F(ContourFile, OnePointIsNotClosedTwoAre) {
  // Only the second line holds two numbers, so the comment, the line with a word and the line with
  // a single number add no points.
  Write(Path("one.contour"), "! note\n 1.5  2.5\nword 3\n4\n");
  Contour one(Path("one.contour").c_str());
  EXPECT_EQ(one.GetPointCount(), 1);
  EXPECT_FALSE(one.Closed());
  Write(Path("two.contour"), "0 0\n4 4");
  Contour two(Path("two.contour").c_str());
  EXPECT_TRUE(two.Closed());
  // Two points enclose no area, so only points on the segment itself count as inside.
  EXPECT_TRUE(two.Contains(2, 2));
  EXPECT_FALSE(two.Contains(2, 2.5));
}

TEST_F(ContourFile, FailedConstructionsReportTheirCount) {
  // After a failed construction the point count holds an error code, so callers must check it
  // before using it as a count.
  EXPECT_EQ(Contour(nullptr).GetPointCount(), Contour::kNoPath);
  EXPECT_EQ(Contour(Path("missing.contour").c_str()).GetPointCount(), Contour::kNotOpened);
  Contour c;
  EXPECT_EQ(c.WriteFile(nullptr), -1);
  EXPECT_EQ(c.WriteFile(Path("no/such/dir.contour").c_str()), -2);
}

TEST(ContourSave, TroubleKeepsTheOldFileAndIsReported) {
  for (const std::string& trouble : testing::SaveTroubles()) {
    testing::TempFolder folder;
    const std::string path = folder.Write("gate.contour", "1 2\n3 4");
    Contour c;
    c.AddPoint(5, 6, true);
    int result;
    {
      // The inner block ends the trouble before the checks, so the folder is read under normal
      // conditions.
      testing::SaveTrouble during(trouble, folder.Path());
      result = c.WriteFile(path.c_str(), "a comment longer than the room left on the disk");
    }
    EXPECT_EQ(result, -2) << trouble;
    EXPECT_FALSE(c.HasFile()) << trouble;
    EXPECT_EQ(folder.Read("gate.contour"), "1 2\n3 4") << trouble;
    // The listing shows that the failed save left no extra file behind.
    EXPECT_EQ(folder.Listing(), "gate.contour;") << trouble;
  }
}

TEST(ContourPoints, TheHundredthPointIsIgnoredAndIndexesBeyondGiveZero) {
  Contour c;
  for (int i = 0; i < 100; ++i) c.AddPoint(i, -i, false);
  // A contour holds at most 99 points, so the last valid index is 98 and index 99 reads as 0.
  EXPECT_EQ(c.GetPointCount(), 99);
  EXPECT_EQ(c.GetX(98), 98);
  EXPECT_EQ(c.GetX(99), 0);
  EXPECT_FALSE(c.IsInDataUnits(0));
  // A null contour must be accepted; the check is that the call returns.
  AddContourClickPoint(nullptr, 1, 1);
  Contour copy(c);
  EXPECT_EQ(copy.GetPointCount(), 99);
  EXPECT_FALSE(copy.HasFile());
}

Contour Polygon(const std::vector<std::pair<double, double>>& points) {
  Contour c;
  for (auto [x, y] : points) c.AddPoint(x, y, true);
  c.Close();
  return c;
}

TEST(ContourContains, VertexAlignedTestPointsAndBoundary) {
  // The test points share an x or y with vertices, where a crossing count can easily count a
  // corner twice or miss it. For example, (3, 6) lies level with the top edge but to its left, and
  // (4, 2.5) lies straight below two vertices.
  const Contour c = Polygon({{4, 6}, {3, 3}, {4, 3}, {5, 2}, {6, 2}, {6, 6}});
  EXPECT_TRUE(c.Contains(4, 4.5));
  EXPECT_TRUE(c.Contains(5, 4));
  EXPECT_TRUE(c.Contains(6, 4));   // on an edge
  EXPECT_TRUE(c.Contains(5, 2));   // a vertex
  EXPECT_FALSE(c.Contains(4, 2.5));
  EXPECT_FALSE(c.Contains(3, 6));
  EXPECT_FALSE(c.Contains(7, 4));
}

// Independent ray crossing count along +x for points off every edge.
bool EvenOdd(const std::vector<std::pair<int, int>>& p, double x, double y) {
  int crossings = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto [x1, y1] = p[i];
    // The remainder joins the last vertex to the first.
    auto [x2, y2] = p[(i + 1) % p.size()];
    // An edge includes its lower end and leaves out its upper one. For edges running from y = 0 to
    // 2 and from 2 to 4, a point at y = 2 counts only the second. Horizontal edges never qualify,
    // so the division below cannot be by zero.
    if ((y1 <= y && y2 > y) || (y2 <= y && y1 > y)) {
      const double xc = x1 + (y - y1) * double(x2 - x1) / (y2 - y1);
      if (xc > x) ++crossings;
    }
  }
  return crossings % 2 == 1;
}

bool OnAnyEdge(const std::vector<std::pair<int, int>>& p, double x, double y) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    auto [x1, y1] = p[i];
    auto [x2, y2] = p[(i + 1) % p.size()];
    // A zero cross product puts the point on the edge's infinite line, and the box test then
    // limits it to the segment. For an edge with two equal ends the product is zero everywhere,
    // and the box leaves just that one point.
    const double cross = double(x2 - x1) * (y - y1) - double(y2 - y1) * (x - x1);
    if (std::fabs(cross) < 1e-9 && x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) &&
        y <= std::max(y1, y2))
      return true;
  }
  return false;
}

TEST(ContourContains, AgreesWithAnEvenOddCountOnRandomIntegerPolygons) {
  // The fixed seed repeats the same polygons on each run with the same library, so a reported
  // polygon number can be found again.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 10), size(3, 9);
  int compared = 0;
  for (int polygon = 0; polygon < 300; ++polygon) {
    std::vector<std::pair<int, int>> p(size(random));
    for (auto& v : p) v = {coordinate(random), coordinate(random)};
    Contour c;
    // The contour is left open here, yet both helpers join the last vertex to the first, so
    // Contains must include that edge by itself.
    for (auto [x, y] : p) c.AddPoint(x, y, true);
    // Both coordinates run from 0 to 10; odd j shifts y by a quarter, so j = 1 gives 0.75 and j =
    // 2 gives 1.
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        // Integer and half-integer test points: many share a vertex's x or y.
        const double x = i * 0.5, y = j * 0.5 + 0.25 * (j % 2);
        // Boundary points must count as inside. They skip the comparison because the crossing
        // count is only valid off the edges.
        if (OnAnyEdge(p, x, y)) {
          EXPECT_TRUE(c.Contains(x, y));
          continue;
        }
        ++compared;
        ASSERT_EQ(c.Contains(x, y), EvenOdd(p, x, y)) << "polygon " << polygon << " at " << x << ", " << y;
      }
  }
  // Of the 300 * 441 = 132300 points, enough must lie off the edges, so the test cannot pass by
  // skipping nearly everything.
  EXPECT_GT(compared, 50000);
}

TEST(ContourStatisticsTest, MatchADirectComputationOverThreeByThreeCells) {
  std::vector<ContourCell> cells;
  const double values[3][3] = {{1, 2, 0}, {4, 8, 3}, {5, 0, 7}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cells.push_back({i + 1.0, j + 1.0, values[i][j]});
  // Its value of 100 would change the sum, the maximum and the means if it were let in.
  cells.push_back({10, 10, 100});  // outside
  Contour c = Polygon({{0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}});
  c.ComputeStatistics(cells, 0.5);
  double sum = 0, sx = 0, sy = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += values[i][j], sx += values[i][j] * (i + 1), sy += values[i][j] * (j + 1);
  const double mx = sx / sum, my = sy / sum;
  double sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double v = values[i][j];
      sxx += v * (i + 1 - mx) * (i + 1 - mx), syy += v * (j + 1 - my) * (j + 1 - my);
      sxy += v * (i + 1 - mx) * (j + 1 - my);
    }
  const ContourStatistics& s = c.Statistics();
  EXPECT_DOUBLE_EQ(s.sum, 30);
  EXPECT_DOUBLE_EQ(s.maximum, 8);
  EXPECT_DOUBLE_EQ(s.maximumX, 2);
  EXPECT_DOUBLE_EQ(s.maximumY, 2);
  EXPECT_DOUBLE_EQ(s.meanX, mx);
  EXPECT_DOUBLE_EQ(s.meanY, my);
  // The spreads are weighted by cell value and divided by the full sum, with no correction for
  // sample size.
  EXPECT_NEAR(s.sigmaX, std::sqrt(sxx / sum), 1e-12);
  EXPECT_NEAR(s.sigmaY, std::sqrt(syy / sum), 1e-12);
  EXPECT_NEAR(s.covariance, sxy / sum, 1e-12);
  // The expected area is the sum divided by the second argument, 30 / 0.5 = 60, not the polygon's
  // own area of 9.
  EXPECT_DOUBLE_EQ(s.area, 60);
  // A new point changes the outline, so the old statistics must be dropped.
  c.AddPoint(0.5, 2, true);
  EXPECT_EQ(c.Statistics().sum, 0);
}

TEST(PlotContour, ChartPlotsSumTheirCellsByCentre) {
  const double x[] = {1, 2, 3}, y[] = {1, 1, 5}, half[] = {0.5, 0.5, 0.5}, values[] = {10, 20, 40};
  TMyPlot plot;
  plot.SetCells(3, x, half, y, half, values, true, kPlotChart, nullptr, nullptr);
  auto contour = std::make_unique<Contour>();
  // At y = 1 the left edge runs through x = 1.5. The first cell reaches over that edge lower down,
  // but its centre at x = 1 is outside, so it is not counted.
  for (auto [px, py] : {std::pair{1.4, 0.0}, {4.0, 0.0}, {4.0, 6.0}, {2.0, 6.0}}) contour->AddPoint(px, py, true);
  // The plot takes ownership, so the contour is reached through GetContour from here on.
  plot.SetContour(std::move(contour));
  plot.ComputeContour();
  EXPECT_EQ(plot.GetContour()->Statistics().sum, 0);  // not closed yet
  plot.GetContour()->Close();
  plot.ComputeContour();
  EXPECT_DOUBLE_EQ(plot.GetContour()->Statistics().sum, 20 + 40);  // (1, 1) lies left of the edge
  plot.SetContour(nullptr);
  EXPECT_EQ(plot.GetContour(), nullptr);
}

}  // namespace
}  // namespace zefa
