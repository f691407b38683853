#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace zefa {
namespace {

// Every test starts from the seed 13.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { SeedRandom(13); }
};

// Seed 0: the state is SplitMix64's published sequence from 0 (e220a8397b1dcdaf,
// 6e789e6aa1b965f4, ...), and xoshiro256**'s first output is rotl(s1 x 5, 7) x 9; the
// uniform is the upper 53 bits of an output, centred in their interval.
TEST_F(RandomTest, FirstDrawOfSeedZeroFollowsThePublishedSteps) {
  const std::uint64_t s1 = 0x6e789e6aa1b965f4ULL;
  const std::uint64_t product = s1 * 5;
  const std::uint64_t expected = ((product << 7) | (product >> 57)) * 9;
  SeedRandom(0);
  EXPECT_EQ(RandomBits(), expected);
  SeedRandom(0);
  EXPECT_EQ(Random(), (static_cast<double>(expected >> 11) + 0.5) / 9007199254740992.0);
}

TEST_F(RandomTest, SeedGivesTheSameDrawsOnEveryThread) {
  std::array<double, 4> first{};
  for (double& u : first) u = Random();
  EXPECT_EQ(RandomDrawCount(), 4u);
  std::array<double, 4> other{};
  std::thread([&] {
    SeedRandom(13);
    for (double& u : other) u = Random();
  }).join();
  EXPECT_EQ(other, first);
  std::array<double, 4> unseeded{};  // a thread never seeded starts from 13
  std::thread([&] {
    for (double& u : unseeded) u = Random();
  }).join();
  EXPECT_EQ(unseeded, first);
  for (int i = 0; i < 100000; ++i) {
    const double u = Random();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

// Streams of one seed differ from each other and repeat; stream 0 is the seed's own draws.
TEST_F(RandomTest, StreamsOfASeedAreDistinctAndRepeat) {
  const auto draws = [](unsigned stream) {
    SeedRandom(4711, stream);
    std::array<std::uint64_t, 8> values{};
    for (std::uint64_t& v : values) v = RandomBits();
    return values;
  };
  SeedRandom(4711);
  const std::uint64_t plain = RandomBits();
  std::array<std::array<std::uint64_t, 8>, 4> streams{};
  for (unsigned k = 0; k < streams.size(); ++k) streams[k] = draws(k);
  EXPECT_EQ(streams[0][0], plain);
  for (unsigned k = 0; k < streams.size(); ++k) {
    EXPECT_EQ(draws(k), streams[k]);
    for (unsigned j = 0; j < k; ++j)
      for (const std::uint64_t v : streams[k])
        EXPECT_EQ(std::count(streams[j].begin(), streams[j].end(), v), 0) << j << " " << k;
  }
}

// A block's generator of seed 0: SplitMix64 from its published first output
// (e220a8397b1dcdaf) plus the block index gives the state, whose second word s1
// makes the first output rotl(s1 x 5, 7) x 9.
TEST_F(RandomTest, BlockStateIsSplitMixFromTheSeedsFirstOutputPlusTheBlock) {
  const auto splitMix = [](std::uint64_t x, int step) {
    std::uint64_t z = x + static_cast<std::uint64_t>(step) * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  ASSERT_EQ(splitMix(0, 1), 0xe220a8397b1dcdafULL);
  for (const std::uint64_t block : {0ULL, 1ULL, 4000ULL}) {
    const std::uint64_t product = splitMix(0xe220a8397b1dcdafULL + block, 2) * 5;
    SeedRandomBlock(0, block);
    EXPECT_EQ(RandomBits(), ((product << 7) | (product >> 57)) * 9) << block;
    EXPECT_EQ(RandomDrawCount(), 1u);
  }
}

// Uniforms of neighbouring streams, and of neighbouring blocks, are uncorrelated and each
// has the uniform's mean and variance (1/2, 1/12).
TEST_F(RandomTest, NeighbouringStreamsAndBlocksAreUncorrelated) {
  constexpr int kDraws = 50000;
  std::array<std::array<double, kDraws>, 2> u{};
  for (const bool blocks : {false, true}) {
    for (unsigned k = 0; k < 2; ++k) {
      if (blocks)
        SeedRandomBlock(99, k);
      else
        SeedRandom(99, k);
      for (double& v : u[k]) v = Random();
    }
    double mean = 0, variance = 0, covariance = 0;
    for (int i = 0; i < kDraws; ++i) {
      mean += u[0][i];
      variance += (u[0][i] - 0.5) * (u[0][i] - 0.5);
      covariance += (u[0][i] - 0.5) * (u[1][i] - 0.5);
    }
    const double sigmaOfMean = std::sqrt(1.0 / 12 / kDraws);
    EXPECT_NEAR(mean / kDraws, 0.5, 4 * sigmaOfMean);
    EXPECT_NEAR(variance / kDraws, 1.0 / 12, 4 * std::sqrt(1.0 / 180 / kDraws));
    EXPECT_NEAR(covariance / kDraws, 0, 4 / 12.0 / std::sqrt(kDraws));
  }
}

TEST_F(RandomTest, ClockSeedIsTheTimeOfDayInSeconds) {
  SeedRandomFromClock();
  const std::uint64_t drawn = RandomBits();
  bool found = false;
  for (std::uint64_t seed = 0; seed <= 86399 + 99 && !found; ++seed) {
    SeedRandom(seed);
    found = RandomBits() == drawn;
  }
  EXPECT_TRUE(found);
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
  SeedRandom(4711);
  const std::array<double, 5> first = draws();
  SeedRandom(4711);  // seeded again in the middle of a pair
  EXPECT_EQ(draws(), first);
  // A uniform drawn in between drops the pair's second value.
  SeedRandom(4711);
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
  const std::uint64_t before = RandomDrawCount();
  RandomPointInRectangle(3, 0, 1, 0, 1, x, y, 0, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(RandomDrawCount(), before + 2);  // the two draws are made for every kind
}

}  // namespace
}  // namespace zefa
