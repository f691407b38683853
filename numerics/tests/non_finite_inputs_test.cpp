// Numbers no grid can hold (1e200, -1e200, NaN, infinities) in the grids, limits, widths and
// parts of distributions: every operation returns, with an empty (all 0) or finite result,
// and nothing is cast to an integer that an integer cannot hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Points;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
const std::vector<double> kUnbounded = {1e200, -1e200, kNaN, kInf, -kInf};

bool AllZero(const distribution& d) {
  for (int i = 0; i <= d.GetN(); ++i)
    if (d.GetValue(i) != 0) return false;
  return true;
}

distribution Gaussian(double centre, double sigma) {
  distribution d(0, 1, 64);
  d.SetGaussian(-5 * sigma, 5 * sigma, centre, sigma);
  return d;
}

// A part with such a number in its grid, its place or one of its values: the convolution with
// an ordinary Gaussian is empty when the part holds a NaN or an infinity, finite otherwise;
// the Fourier sum, the direct sum, wide and narrow parts alike.
TEST(NonFiniteInputs, ConvolutionIsEmptyOrFinite) {
  enum Where { kRange, kCentre, kValue, kWidth };
  for (Where where : {kRange, kCentre, kValue, kWidth})
    for (double v : kUnbounded)
      for (bool pair : {false, true}) {
        distribution ordinary = Gaussian(3, 2);
        distribution odd = Gaussian(1, 0.5);
        if (where == kRange) odd.SetRange(-v, v);
        if (where == kCentre) odd.ShiftX(v);
        if (where == kValue) odd.PutValue(30, v);
        if (where == kWidth) odd.SetGaussian(-5, 5, 0, v);
        distribution* parts[2] = {&ordinary, &odd};
        distribution result(0, 1, 64);
        if (pair) result.ConvolvePair(parts, 4, false, false);
        else result.Convolve(2, parts, 4, false, 0);
        if (!odd.IsFinite()) {
          EXPECT_TRUE(AllZero(result)) << where << " " << v << " " << pair;
        } else {
          for (int i = 0; i <= result.GetN(); ++i)
            ASSERT_TRUE(std::isfinite(result.GetValue(i))) << where << " " << v << " " << pair << " " << i;
        }
      }
}

// Limits: a NaN gives 0, limits beyond the grid take all of it; a grid without finite ends
// or step gives 0, and so does one too wide for its numbers.
TEST(NonFiniteInputs, IntegralBetweenLimits) {
  distribution d = Gaussian(0, 1);
  const double whole = d.IntegralBetween(d.GetXmin(), d.GetXmax(), false);
  EXPECT_NEAR(whole, std::sqrt(2 * M_PI), 1e-5);  // a unit Gaussian over 5 sigmas
  EXPECT_EQ(d.IntegralBetween(kNaN, 1, false), 0.0);
  EXPECT_EQ(d.IntegralBetween(-1, kNaN, false), 0.0);
  EXPECT_EQ(d.IntegralBetween(kNaN, kNaN, false), 0.0);
  EXPECT_EQ(d.IntegralBetween(-kInf, kInf, false), whole);
  EXPECT_EQ(d.IntegralBetween(-1e200, 1e200, false), whole);
  EXPECT_EQ(d.IntegralBetween(0, kInf, false), d.IntegralBetween(0, d.GetXmax(), false));
  EXPECT_EQ(d.IntegralBetween(kInf, -kInf, false), 0.0);
  for (double v : kUnbounded) {
    distribution grid = Gaussian(0, 1);
    grid.SetRange(0, v);
    const double integral = grid.IntegralBetween(-1, 1, false);
    EXPECT_TRUE(std::isfinite(integral)) << v;
    if (!std::isfinite(v)) {
      EXPECT_EQ(integral, 0.0) << v;
    }
    EXPECT_TRUE(std::isfinite(grid.IntegralBetween(-kInf, kInf, false))) << v;
  }
}

// Positions: the nearest index of a NaN is 0, of the infinities the ends; values read at such
// places are 0.
TEST(NonFiniteInputs, IndexAndValuesAtUnboundedPlaces) {
  distribution d = Gaussian(0, 1);
  EXPECT_EQ(d.IndexOf(kNaN), 0);
  EXPECT_EQ(d.IndexOf(kInf), d.GetN());
  EXPECT_EQ(d.IndexOf(-kInf), 0);
  EXPECT_EQ(d.IndexOf(1e200), d.GetN());
  for (double v : kUnbounded) {
    for (int mode : {1, 3, 4}) EXPECT_EQ(d.Interpolate(v, mode, false), 0.0) << v << " " << mode;
    EXPECT_EQ(d.SplineValue(v, 0, false), 0.0) << v;
  }
}

// A Gaussian fold of no finite width leaves nothing; of a huge one it keeps finite values.
TEST(NonFiniteInputs, GaussianFoldOfUnboundedWidth) {
  for (double v : kUnbounded) {
    distribution d = Gaussian(0, 1);
    d.FoldGaussian(0, d.GetN(), v);
    if (!std::isfinite(v)) {
      EXPECT_TRUE(AllZero(d)) << v;
    } else {
      EXPECT_TRUE(d.IsFinite()) << v;
    }
  }
}

// A point list with such an x: the gaps it leaves are filled with at most the list's count.
TEST(NonFiniteInputs, DensifyAroundAnUnboundedPoint) {
  for (double v : kUnbounded) {
    distribution2 d = Points({{0, 1}, {1, 2}, {2, 3}, {v, 4}});
    d.Densify();
    EXPECT_LE(d.GetN(), 7) << v;
  }
}

}  // namespace
}  // namespace zefa
