/*
 * Tabulates a parabola in the fragment's neutron number and lowers it by the shell terms of the
 * fragment and of its partner.
 */
#include "editors/fission/barrier_potential.h"

#include <algorithm>

namespace zefa {

// With dU = -4 and C = 0.5, D = 2 gives -3, while D = 4 and beyond give 0.
double ShellTerm(const FissionShell& shell, double D) { return std::min(0.0, shell.dU + 0.5 * shell.C * D * D); }

std::vector<BarrierPotentialPoint> BarrierPotential(int N, double c, const std::array<FissionShell, 2>& shells) {
  std::vector<BarrierPotentialPoint> points;
  for (int Nf = 2; Nf <= N - 2; ++Nf) {
    const int d = static_cast<int>(Nf - 0.5 * N);
    BarrierPotentialPoint point{Nf, c * d * d, c * d * d};
    for (const FissionShell& shell : shells)
      for (double D : {double(Nf - shell.N), double(Nf - (N - shell.N))})
        point.withShells += ShellTerm(shell, D);
    points.push_back(point);
  }
  return points;
}

}  // namespace zefa
