#pragma once
// Fission-barrier heights by model.

namespace zefa {

class Celement;

// Odd-even constants of the barriers for an odd neutron and an odd proton
// number, MeV ("DeltaOddEven_N", "DeltaOddEven_Z").
inline double gNdeltaOddEven = 2.5;
inline double gZdeltaOddEven = 9.0;

// The fission-barrier height (MeV) of the nucleus at angular momentum L,
// scaled by factor, by model 0..6 (0 BarFit with fall-back to 1 unless
// noFallback, 1 rotating liquid drop, 2 liquid drop, 3 to 6 the user tables).
double FissionBarrierOf(const Celement& nucleus, int angularMomentum, double factor, int model,
                        bool noFallback);

}  // namespace zefa
