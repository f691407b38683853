#pragma once
// Whether the transmissions running are the optimum-target command's.

namespace zefa {

// Set by the optimum-target command around its transmissions: the secondary
// reactions then come from that command's store, and a Coulomb-fission record
// does not compare its excitation function points.
inline bool gOptimumTargetRun = false;

}  // namespace zefa
