#include "deexcitation/fission_barrier.h"

namespace zefa {

// The barrier models come with the de-excitation subsystem; until then no
// model gives a barrier.
double FissionBarrierOf(const Celement&, int, double, int, bool) { return 0.0; }

}  // namespace zefa
