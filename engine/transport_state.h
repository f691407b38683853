#pragma once
// State that the steps of one whole-line transmission hand on to each other
// while a nucleus travels down the line.

#include <array>

namespace zefa {

// Off once the nucleus is lost; the steps then leave the blocks alone.
inline bool gTransportActive = true;
// The angular acceptance cut the momentum contribution and wrote it back into
// the phase-space record: the block's momentum distribution is summed again.
inline bool gAcceptanceReshaped = false;
// A cut changed the momentum record's axis: the block's momentum distribution
// is summed again.
inline bool gMomentumAxisChanged = false;
// Reference momentum (MeV/c) per plane set by the slit step; 0 takes the
// block's own momentum.
inline std::array<double, 2> gPlaneReferenceMomentum{};

}  // namespace zefa
