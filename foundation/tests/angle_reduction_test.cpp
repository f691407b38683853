#include "foundation/angle_reduction.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zefa {
namespace {

struct Reduction {
  double in, out;
};

TEST(AngleReduction, DegreesInTurnFromZeroTo360) {
  for (const Reduction& c : {Reduction{0, 0}, {359.5, 359.5}, {360, 0}, {370, 10}, {725.5, 5.5}, {-30, 330},
                             {-360, 0}, {-725.5, 354.5}, {1e-300, 1e-300}})
    EXPECT_DOUBLE_EQ(DegreesInTurn(c.in), c.out) << c.in;
  // A negative angle closer to 0 than the last bit of 360 comes to 0, not to 360.
  EXPECT_EQ(DegreesInTurn(-1e-300), 0.0);
}

// An angle in [-180, 180] stays; one above it comes into (-180, 180], one below into
// [-180, 180), as taking whole turns off one by one leaves it.
TEST(AngleReduction, DegreesWithinHalfTurn) {
  for (const Reduction& c : {Reduction{0, 0}, {180, 180}, {-180, -180}, {179.75, 179.75}, {181, -179},
                             {-181, 179}, {359, -1}, {360, 0}, {-360, 0}, {540, 180}, {-540, -180},
                             {725.5, 5.5}, {-725.5, -5.5}, {1000, -80}, {-1000, 80}})
    EXPECT_DOUBLE_EQ(DegreesWithinHalfTurn(c.in), c.out) << c.in;
}

// The remainder of a period is exact however far the value lies: 2^k 45 (exact in floating
// point) against whole-number arithmetic of 2^k 45 mod 360 and mod 7 x 45.
TEST(AngleReduction, RemainderOfLargeValuesIsExact) {
  for (int k : {0, 3, 10, 62, 100, 600}) {
    long long byPeriod360 = 45, byPeriod315 = 45;
    for (int i = 0; i < k; ++i) {
      byPeriod360 = byPeriod360 * 2 % 360;
      byPeriod315 = byPeriod315 * 2 % 315;
    }
    const double value = std::ldexp(45.0, k);
    EXPECT_EQ(DegreesInTurn(value), static_cast<double>(byPeriod360)) << k;
    EXPECT_EQ(RemainderInPeriod(value, 315), static_cast<double>(byPeriod315)) << k;
    EXPECT_EQ(RemainderInPeriod(-value, 315), byPeriod315 == 0 ? 0.0 : 315.0 - byPeriod315) << k;
  }
  for (double value : {1e200, -1e200, 1e17, std::numeric_limits<double>::max()}) {
    EXPECT_GE(DegreesInTurn(value), 0) << value;
    EXPECT_LT(DegreesInTurn(value), 360) << value;
    EXPECT_LE(std::fabs(DegreesWithinHalfTurn(value)), 180) << value;
  }
  EXPECT_NEAR(RemainderInPeriod(-1.0, 2 * M_PI), 2 * M_PI - 1, 1e-15);
}

// Not an angle: a NaN or an infinity is returned as it is, for the caller to refuse.
TEST(AngleReduction, NonFiniteAngleIsReturnedAsItIs) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(DegreesInTurn(std::nan(""))));
  EXPECT_TRUE(std::isnan(DegreesWithinHalfTurn(std::nan(""))));
  EXPECT_EQ(DegreesInTurn(inf), inf);
  EXPECT_EQ(DegreesWithinHalfTurn(-inf), -inf);
  EXPECT_EQ(RemainderInPeriod(-inf, 2), -inf);
}

}  // namespace
}  // namespace zefa
