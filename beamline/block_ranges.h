#pragma once
// The range record of a block: the limits of each phase-space coordinate
// (momentum, energy, positions, angles) that the fragment occupied at the block
// in its last transmission. Empty ranges have low above high.

#include <array>

#include "foundation/constants.h"
#include "numerics/phase_space_set.h"

namespace zefa {

struct CoordinateRange {
  double low = kSearchMinStart;
  double high = kSearchMaxStart;

  bool IsEmpty() const { return low > high; }
};

// The mean of the two ends of the range.
inline double RangeMidpoint(const CoordinateRange& range) { return (range.low + range.high) / 2; }

class BlockRanges {
 public:
  // Every range empty.
  void Clear() { ranges_.fill(CoordinateRange{}); }
  // Widens each coordinate's range by its values at the points with intensity.
  void Record(const distrFour& phaseSpace);
  const CoordinateRange& Range(int coordinate) const { return ranges_[coordinate]; }

 private:
  std::array<CoordinateRange, kPhaseSpaceCoordinates> ranges_{};
};

}  // namespace zefa
