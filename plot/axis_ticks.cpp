#include "plot/axis_ticks.h"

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
  ticks.first = (std::floor(low / ticks.step - 0.001) + 1) * ticks.step;
  ticks.end = (std::floor(high / ticks.step - 0.001) + 1) * ticks.step;
  const double count = (ticks.end - ticks.first) / ticks.step;
  if (isX ? count > 10 : count >= 10) ticks.step *= 2;
  return ticks;
}

}  // namespace zefa
