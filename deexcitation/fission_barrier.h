#pragma once
// Fission-barrier heights by model.

namespace zefa {

class Celement;

// The fission-barrier height (MeV) of the nucleus at angular momentum L,
// scaled by factor, by model 0..6 (0 BarFit with fall-back to 1 unless
// noFallback, 1 rotating liquid drop, 2 liquid drop, 3 to 6 the user tables).
double FissionBarrierOf(const Celement& nucleus, int angularMomentum, double factor, int model,
                        bool noFallback);

}  // namespace zefa
