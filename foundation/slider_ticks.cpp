/*
 * Returns the gap of the first limit strictly above the half-range, so the limits must ascend;
 * exactly 10 gives 2.
 */
#include "foundation/slider_ticks.h"

namespace zefa {

int SliderTickGap(double halfRange) {
  static constexpr struct {
    double below;
    int gap;
  } kGaps[] = {{10, 1}, {20, 2}, {50, 5}, {100, 10}, {200, 20}, {500, 50}};
  for (const auto& step : kGaps)
    if (halfRange < step.below) return step.gap;
  return 100;
}

}  // namespace zefa
