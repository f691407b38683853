#pragma once
// The Coulomb barrier between two nuclei.

namespace zefa {

class Celement;

// MeV: 1.438 Z1 Z2 / (1.36 (A1^(1/3) + A2^(1/3)) + 0.5).
double CoulombBarrier(const Celement& a, const Celement& b);

}  // namespace zefa
