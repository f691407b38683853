/*
 * Evaluates one tabulated function in two ways that share the table and its asymptote. One
 * interpolates linearly and reports arguments at or below the table start as absent; the other
 * interpolates in logarithms and continues below the table with a power law.
 */
#include "platform/chargestate/ionization_function.h"

#include <array>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

namespace {

// Knots k; the table's segments hold F at y = k / 100, k / 10 and k.
constexpr std::array<int, 23> kKnots = {10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 45,
                                        50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
constexpr int kSegmentCount = 3;
constexpr std::array<double, kSegmentCount> kScales = {100, 10, 1};
// Neighbouring segments repeat the value at their common end, 0.6154 at y = 1 and 0.1837 at y =
// 10, so the curve has no jump there.
constexpr std::array<std::array<double, 23>, kSegmentCount> kValues = {{
    {0.04118, 0.06292, 0.0876, 0.1142, 0.142, 0.1703, 0.2262, 0.2794, 0.3282, 0.3722, 0.4113, 0.4535,
     0.4888, 0.5182, 0.5422, 0.5617, 0.5773, 0.5895, 0.5988, 0.6058, 0.6107, 0.6138, 0.6154},
    {0.6154, 0.6112, 0.5965, 0.5767, 0.5549, 0.5325, 0.4908, 0.4526, 0.419, 0.3895, 0.3638, 0.3359,
     0.3119, 0.2912, 0.2731, 0.2572, 0.2431, 0.2305, 0.2193, 0.2091, 0.1998, 0.1914, 0.1837},
    // The last segment ends at knot 95.
    {0.1837, 0.1585, 0.1396, 0.1249, 0.1132, 0.1035, 0.08869, 0.0777, 0.06923, 0.06251, 0.05704,
     0.05147, 0.04694, 0.04317, 0.04, 0.03728, 0.03492, 0.03286, 0.03104, 0.02942, 0.02797, 0.02666, 0},
}};
constexpr double kTableEnd = 95;
constexpr double kTableStart = 0.1;

// The Bethe asymptote (0.2834 ln y + K - P(y)) / y, K chosen so that it meets the table at 95.
double AsymptoticPart(double y) { return 8.0519 / (32 * y * y) + 1.6476 / (4 * y); }
double Asymptote(double y) {
  // At y = 95 the logarithm and P cancel against k, leaving the table's 0.02666.
  static const double k = kTableEnd * kValues[2][21] - 0.2834 * std::log(kTableEnd) + AsymptoticPart(kTableEnd);
  return (0.2834 * std::log(y) + k - AsymptoticPart(y)) / y;
}

int SegmentOf(double y) { return y <= 1 ? 0 : y <= 10 ? 1 : 2; }

}  // namespace

double IonizationFunction(double y) {
  if (y <= kTableStart) return kAbsentValue;
  if (y > kTableEnd) return Asymptote(y);
  const int segment = SegmentOf(y);
  const double scale = kScales[segment];
  const int i = static_cast<int>(scale * y);
  for (int j = 1; j < static_cast<int>(kKnots.size()); ++j) {
    // An integer part equal to a knot takes the lower interval: y = 0.125 gives i = 12 and is
    // extended from the line through 0.10 and 0.12.
    if (i < kKnots[j - 1] || i > kKnots[j]) continue;
    const double y0 = kKnots[j - 1] / scale, y1 = kKnots[j] / scale;
    const double f0 = kValues[segment][j - 1], f1 = kValues[segment][j];
    return f0 + (f1 - f0) * (y - y0) / (y1 - y0);
  }
  return kAbsentValue;
}

double SmoothIonizationFunction(double y) {
  if (y <= 0) return 0;
  if (y > kTableEnd) return Asymptote(y);
  if (y <= kTableStart) {
    // 1.2 is the knot ratio 0.12 / 0.10. The slope is about 2.325, so y = 0.05 gives about 0.0082.
    const double slope = std::log(kValues[0][1] / kValues[0][0]) / std::log(1.2);
    return kValues[0][0] * std::pow(y / kTableStart, slope);
  }
  const int segment = SegmentOf(y);
  const double scale = kScales[segment];
  // Ends in bounds because the scaled y is at most 100, and at most 95 in the last segment, so
  // that segment's closing 0 never reaches the logarithm.
  int j = 1;
  while (kKnots[j] < scale * y) ++j;
  const double y0 = kKnots[j - 1] / scale, y1 = kKnots[j] / scale;
  const double f0 = kValues[segment][j - 1], f1 = kValues[segment][j];
  return f0 * std::exp(std::log(f1 / f0) * std::log(y / y0) / std::log(y1 / y0));
}

}  // namespace zefa
