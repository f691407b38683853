#pragma once
// State that the steps of one whole-line transmission hand on to each other
// while a nucleus travels down the line; the hand-over state is per thread.

#include <array>

namespace zefa {

class Ccalc;
class distribution;

// Off once the nucleus is lost; the steps then leave the blocks alone.
inline thread_local constinit bool gTransportActive = true;
// The angular acceptance cut the momentum contribution and wrote it back into
// the phase-space record: the block's momentum distribution is summed again.
inline thread_local constinit bool gAcceptanceReshaped = false;
// A cut changed the momentum record's axis: the block's momentum distribution
// is summed again.
inline thread_local constinit bool gMomentumAxisChanged = false;
// Reference momentum (MeV/c) per plane set by the slit step; 0 takes the
// block's own momentum.
inline thread_local constinit std::array<double, 2> gPlaneReferenceMomentum{};
// Set by the optimum-target command: the rate threshold does not apply.
inline bool gNoRateThreshold = false;
// Set by the charge-state optimisation while it runs: no production records
// are stored in the matter production blocks.
inline bool gChargeStateOptimizationRun = false;
// Set by the envelope plot command around its transmissions: the rate driver
// recalculates registered nuclei.
inline bool gEnvelopeMode = false;

// The nucleus's kinematics come from the target's kinematics matrices: the main
// mechanism is fusion-fission, Coulomb fission, abrasion-fission or the two-body
// reaction, and the nucleus is not the unreacted beam.
bool IsKinematicFragment(const Ccalc& nucleus);

// An angle distribution whose grid step exceeds 1e10 mrad (a degenerate grid)
// becomes a Gaussian of sigma 300 mrad on +-1000 mrad.
void ReplaceDegenerateAngles(distribution& angles);

}  // namespace zefa
