#pragma once
// What the range question of the secondary-reaction calculations proposes:
// the kind of run and the last Z of the range.

namespace zefa {

// 1 one nucleus; 2 and 3 runs over an area.
inline int gRangeMode = 0;
// The proposed last Z.
inline int gRangeLastZ = 0;

}  // namespace zefa
