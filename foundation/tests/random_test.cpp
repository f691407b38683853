#include "foundation/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zefa {
namespace {

// Every test starts from the unseeded state and leaves the generator as it found it.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSeed_ = gRandomSeed;
    savedCount_ = gRandomDrawCount;
    gRandomSeed = 13;
    gRandomDrawCount = 0;
  }
  void TearDown() override {
    gRandomSeed = savedSeed_;
    gRandomDrawCount = savedCount_;
  }

 private:
  std::int32_t savedSeed_ = 0;
  std::int32_t savedCount_ = 0;
};

TEST_F(RandomTest, MinimalStandardSequenceFromSeed13) {
  EXPECT_EQ(Random(), 521016965.0 / 2147483647.0);
  EXPECT_DOUBLE_EQ(521016965.0 / 2147483647.0, 0.24261743074404887);
  EXPECT_EQ(gRandomSeed, 408276897);
  EXPECT_EQ(gRandomDrawCount, 1);
  for (int i = 0; i < 100000; ++i) {
    const double u = Random();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST_F(RandomTest, ReseedsFromTheClockAfterTheDrawPeriod) {
  gRandomDrawCount = 10000000;  // the last draw of the period still follows the sequence
  EXPECT_EQ(Random(), 0.24261743074404887);
  EXPECT_EQ(gRandomDrawCount, 10000001);
  Random();
  EXPECT_EQ(gRandomDrawCount, 0);
}

TEST_F(RandomTest, ClockSeedIsTheTimeOfDayInSeconds) {
  SeedRandomFromClock();
  EXPECT_GE(gRandomSeed, 0);
  EXPECT_LE(gRandomSeed, 86399 + 99);
}

TEST_F(RandomTest, GaussianValuesStayWithinSixSigma) {
  EXPECT_EQ(RandomGauss(5, 0), 5);
  EXPECT_EQ(RandomGauss(5, -1), 5);
  double sum = 0;
  double sumSquares = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const double v = RandomGauss(10, 2);
    ASSERT_LE(std::abs(v - 10), 12);
    sum += v;
    sumSquares += (v - 10) * (v - 10);
  }
  EXPECT_NEAR(sum / kDraws, 10, 0.05);
  EXPECT_NEAR(std::sqrt(sumSquares / kDraws), 2, 0.05);
}

TEST_F(RandomTest, NormalValuesHaveTheNormalTails) {
  EXPECT_EQ(RandomNormal(5, 0), 5);
  EXPECT_EQ(RandomNormal(5, -1), 5);
  constexpr int kDraws = 200000;
  double sum = 0, squares = 0;
  int beyondThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double z = (RandomNormal(10, 2) - 10) / 2;
    sum += z;
    squares += z * z;
    beyondThree += std::abs(z) > 3;
  }
  EXPECT_NEAR(sum / kDraws, 0, 0.01);
  EXPECT_NEAR(std::sqrt(squares / kDraws), 1, 0.01);
  // 0.0027 for a normal value; a sum of twelve uniforms gives about 0.0022.
  const double p = std::erfc(3 / std::sqrt(2.0));
  EXPECT_NEAR(static_cast<double>(beyondThree) / kDraws, p, 3 * std::sqrt(p * (1 - p) / kDraws));
}

TEST_F(RandomTest, SeedRepeatsTheNormalValues) {
  const auto draws = [] {
    std::array<double, 5> values{};
    for (double& v : values) v = RandomNormal();
    return values;
  };
  gRandomSeed = 4711;
  gRandomDrawCount = 0;
  const std::array<double, 5> first = draws();
  gRandomSeed = 4711;  // seeded again in the middle of a pair
  gRandomDrawCount = 0;
  EXPECT_EQ(draws(), first);
  // A uniform drawn in between drops the pair's second value.
  gRandomSeed = 4711;
  gRandomDrawCount = 0;
  RandomNormal();
  Random();
  EXPECT_NE(RandomNormal(), first[1]);
}

TEST_F(RandomTest, SplitGaussChoosesTheSideByTheWidths) {
  struct Case {
    double (*split)(double, double, double);
    double bound;  // in widths
  };
  for (const Case c : {Case{RandomSplitGauss, 6}, Case{RandomSplitNormal, 10}}) {
    EXPECT_EQ(c.split(5, 0, 0), 5);
    int above = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
      const double v = c.split(0, 1, 3);
      ASSERT_GE(v, -c.bound);
      ASSERT_LE(v, 3 * c.bound);
      if (v > 0) ++above;
    }
    EXPECT_NEAR(static_cast<double>(above) / kDraws, 0.75, 0.02);
    for (int i = 0; i < 100; ++i) EXPECT_LE(c.split(1, 2, 0), 1);
  }
}

TEST_F(RandomTest, TruncatedGaussStaysWithinTheLimit) {
  struct Case {
    double sigma, limit, bound;
  };
  // A limit of at most 0.1 sigma is replaced by sigma.
  const Case cases[] = {{1, 0.5, 0.5}, {-2, -1, 1}, {1, 0.05, 1}, {0, 0, 0}, {0, 3, 0}};
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      ASSERT_LE(std::abs(RandomTruncatedGauss(4, c.sigma, c.limit) - 4), c.bound)
          << c.sigma << " " << c.limit;
    }
  }
  bool beyondHalf = false;
  for (int i = 0; i < 1000; ++i) beyondHalf |= std::abs(RandomTruncatedGauss(0, 1, 0.05)) > 0.5;
  EXPECT_TRUE(beyondHalf);
}

TEST_F(RandomTest, AnglesCoverTheirRanges) {
  double polarSum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double theta = RandomPolarAngle();
    ASSERT_GE(theta, 0);
    ASSERT_LE(theta, M_PI);
    polarSum += std::cos(theta);
    const double phi = RandomAzimuth();
    ASSERT_GE(phi, 0);
    ASSERT_LT(phi, 2 * M_PI);
  }
  EXPECT_NEAR(polarSum / 10000, 0, 0.03);  // isotropic: <cos theta> = 0
}

TEST_F(RandomTest, PointsInSpheresAndDiscs) {
  // Kind 1 fills the shape, kind 2 blurs its surface by sigma (at most 6 sigma), others lie on it.
  struct Case {
    int kind;
    double lowest, highest;  // range of r / radius
  };
  const Case cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 0.8, 1.2}, {7, 1, 1}};
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      double x = 0, y = 0, z = 0;
      const double r = RandomPointInSphere(c.kind, 3, x, y, z, 0.1);
      ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), std::abs(r), 1e-12);
      ASSERT_GE(r, 3 * c.lowest);
      ASSERT_LE(r, 3 * c.highest);

      const double rd = RandomPointInDisc(c.kind, 2, x, y, 0.0666);
      ASSERT_NEAR(std::hypot(x, y), std::abs(rd), 1e-12);
      ASSERT_GE(rd, 2 * c.lowest);
      ASSERT_LE(rd, 2 * c.highest);
    }
  }
}

TEST_F(RandomTest, PointsInAndOnRectangles) {
  double x = 0, y = 0;
  for (int i = 0; i < 1000; ++i) {
    RandomPointInRectangle(1, 2, 2, 5, -1, x, y, 0, 0);
    ASSERT_GE(x, 2);
    ASSERT_LE(x, 2.1);
    ASSERT_GE(y, -1);
    ASSERT_LE(y, 5);

    RandomPointInRectangle(0, -1, 1, -2, 2, x, y, 0, 0);
    ASSERT_TRUE(x == -1 || x == 1 || y == -2 || y == 2) << x << " " << y;

    RandomPointInRectangle(2, -1, 1, -2, 2, x, y, 0.01, 0.01);
    ASSERT_LE(std::abs(x), 1.06);
    ASSERT_LE(std::abs(y), 2.06);
  }
  x = y = 7;
  const std::int32_t before = gRandomSeed;
  RandomPointInRectangle(3, 0, 1, 0, 1, x, y, 0, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_NE(gRandomSeed, before);  // the two draws are made for every kind
}

}  // namespace
}  // namespace zefa
