/*
 * Folds one scan point at a time into running extremes; the two tests are independent because the
 * first point must set both.
 */
#include "numerics/extrema_tracker.h"

#include <algorithm>

namespace zefa {

void ExtremaTracker::Update(double value, double x, double y, int index) {
  if (value < minimum) {
    minimum = value;
    minimumX = x;
    minimumY = y;
    minimumIndex = index;
  }
  if (value > maximum) {
    maximum = value;
    maximumX = x;
    maximumY = y;
    maximumIndex = index;
  }
  range = maximum - minimum;
  relativeRange = range / std::max(minimum, 1e-5);
}

}  // namespace zefa
