/*
 * Widens a block's stored coordinate limits to cover the phase-space points that carry intensity;
 * repeated calls accumulate until Clear.
 */
#include "beamline/block_ranges.h"

#include <algorithm>

namespace zefa {

void BlockRanges::Record(const distrFour& phaseSpace) {
  const distribution2& intensity = phaseSpace.Coordinate(kIntensityCoordinate);
  for (int c = 0; c < phaseSpace.CoordinateCount() && c < kPhaseSpaceCoordinates; ++c) {
    const distribution2& values = phaseSpace.Coordinate(c);
    CoordinateRange& range = ranges_[c];
    // The upper index is included, so PointCount() + 1 points are read.
    for (int i = 0; i <= phaseSpace.PointCount(); ++i) {
      if (intensity.GetValue(i) <= 0) continue;
      range.low = std::min(range.low, values.GetValue(i));
      range.high = std::max(range.high, values.GetValue(i));
    }
  }
}

}  // namespace zefa
