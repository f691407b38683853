#pragma once
// Coulomb repulsion of two nuclei.

namespace zefa {

class Celement;

// The reaction Coulomb barrier (MeV): 1.438 Za Zb / (1.36 (Aa^1/3 + Ab^1/3) + 0.5).
double CoulombBarrier(const Celement& a, const Celement& b);

}  // namespace zefa
