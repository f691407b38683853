#pragma once
// TKE, fragment excitations and mean evaporated nucleons over every charge
// split Z1 = 2 .. Z - 2 of the compound nucleus of a break-up: the first
// fragment takes the compound nucleus's N/Z. Energies in MeV.

#include <array>
#include <functional>
#include <memory>

#include "numerics/distribution.h"

namespace zefa {

class ReactionCinematique;

// Curves in the order the plots show them: TKE from systematics, TKE from
// the kinematics of the final fragments, excitation of the light and the
// heavy fragment (first plot); <d_n> of the light and the heavy fragment and
// their sum (second plot). "Light" is the fragment with fewer neutrons.
inline constexpr int kTkeSplitCurveCount = 7;
inline constexpr int kTkeEnergyCurves = 4;

struct TkeSplitCurves {
  int Z = 0, N = 0;  // the compound nucleus
  std::array<std::unique_ptr<distribution>, kTkeSplitCurveCount> curves;
  // Smallest and largest value of the energy plot (0) and the nucleon plot (1).
  std::array<double, 2> low{1e50, 1e50};
  std::array<double, 2> high{-1e50, -1e50};
};

// N1 = N / Z x Z1, plus 0.5 when Z1 > Z - Z1, cut to an integer.
int SplitNeutronNumber(int Z, int N, int Z1);

// One point per split; progress receives (Z1 - 2) x 100 / (Z - 3). The TXE
// method 1 (exactly) shares the excitation by the mass difference of each
// pair, any other by the barrier formula of the compound nucleus.
TkeSplitCurves ComputeTkeSplitCurves(const ReactionCinematique& reaction, const std::function<void(int)>& progress);

}  // namespace zefa
