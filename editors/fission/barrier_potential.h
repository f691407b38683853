#pragma once
// The potential energy at the fission barrier over the neutron number Nf of a
// fragment of a fissile nucleus with N neutrons: a liquid-drop parabola plus the
// negative parts of the two shells, each felt by the fragment and by its partner.

#include <array>
#include <vector>

#include "settings/program_options.h"

namespace zefa {

// The share of a shell at distance D from its neutron number: dU + 0.5 (2C) D^2
// where that is negative, else 0; C holds 2C.
double ShellTerm(const FissionShell& shell, double D);

struct BarrierPotentialPoint {
  int Nf = 0;
  double liquidDrop = 0;  // V(LD)
  double withShells = 0;  // V(LD+shells)
};

// Points Nf = 2 .. N - 2 for the liquid-drop curvature c.
std::vector<BarrierPotentialPoint> BarrierPotential(int N, double c, const std::array<FissionShell, 2>& shells);

}  // namespace zefa
