#pragma once
// The transmission distributions of secondary reactions: two sets of five on
// [0, 1] with half the charge-state point count, created at start-up and
// rebuilt when the point count changes.

#include <array>
#include <memory>

#include "numerics/distribution.h"

namespace zefa {

inline constexpr int kSecondaryTransmissionCount = 5;
using SecondaryTransmissionSet = std::array<std::unique_ptr<distribution>, kSecondaryTransmissionCount>;
inline std::array<SecondaryTransmissionSet, 2> gSecondaryTransmissions;

// Both sets anew: five "trans" distributions each on [0, 1] with the intervals.
void CreateSecondaryTransmissions(int intervals);

}  // namespace zefa
