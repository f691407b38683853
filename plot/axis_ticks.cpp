/*
 * Picks round tick positions for a linear axis and works out how many ticks get a label and with
 * how many digits.
 */
#include "plot/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace zefa {

AxisTicks LinearAxisTicks(double edgeLow, double edgeHigh, double low, double high, bool isX) {
  const double range = 0.1 * std::fabs(edgeHigh - edgeLow);
  const double power = std::pow(10.0, std::floor(std::log10(range)));
  double mantissa = range / power;
  if (isX && (std::fabs(edgeHigh) > 10000 || std::fabs(edgeLow) > 10000)) mantissa *= 2.5;
  mantissa = mantissa < 2 ? 1 : mantissa < 5 ? 2 : mantissa < 10 ? 5 : 10;
  AxisTicks ticks;
  ticks.step = mantissa * power;
  // Subtracting 0.001 keeps a limit that lies on a tick: low 15 with step 5 gives floor(2.999) + 1
  // = 3, so first is 15.
  ticks.first = (std::floor(low / ticks.step - 0.001) + 1) * ticks.step;
  ticks.end = (std::floor(high / ticks.step - 0.001) + 1) * ticks.step;
  const double count = (ticks.end - ticks.first) / ticks.step;
  // On an axis from 0 to 70 the range 7 becomes step 5, which gives 14 ticks, so the step ends at
  // 10; first and end stay as computed with 5.
  if (isX ? count > 10 : count >= 10) ticks.step *= 2;
  return ticks;
}

int TickLabelStride(double spacing, int widest, int gap) {
  spacing = std::fabs(spacing);
  if (spacing <= 0) return 1;
  // Labels needing 50 + 10 on ticks 25 apart give ceil(2.4), a label on every third tick.
  return std::max(1, static_cast<int>(std::ceil((widest + gap) / spacing)));
}

int TickLabelDigits(double step, double low, double high) {
  constexpr int kMinDigits = 5;
  constexpr int kMaxDigits = 12;
  const double largest = std::max(std::fabs(low), std::fabs(high));
  if (!(step > 0) || !(largest > 0)) return kMinDigits;
  // One digit more than the step's leading one, for steps such as 2.5 or 0.25.
  const int digits = static_cast<int>(std::floor(std::log10(largest)) - std::floor(std::log10(step))) + 2;
  // Step 0.5 with values up to 123456 gives 5 - (-1) + 2 = 8 digits.
  return std::clamp(digits, kMinDigits, kMaxDigits);
}

}  // namespace zefa
