#pragma once
// The Bass model of fusion (R. Bass, Nucl. Phys. A 231 (1974) 45; Phys. Rev.
// Lett. 39 (1977) 265): the proximity potential of two nuclei with the Coulomb
// potential, its barrier, and the fusion cross section of a classical or a
// parabolic (quantum-mechanical, Wong) barrier.

#include <array>
#include <memory>

#include "numerics/distribution.h"

namespace zefa {

class Celement;

struct BassFusionResult {
  double barrier = 0;          // MeV, the largest potential on the grid
  double fusionRadius = 0;     // fm, where the chosen cross section has its minimum
  double barrierPosition = 0;  // fm
  // mb: [0] the chosen shape, [1] classical, [2] quantum-mechanical
  std::array<double, 3> sigma{};
};

// Scans the distance between centres from the touching radii to 30 fm. Ecm and
// Q in MeV; shape -1 takes the option "BarrierShape". Ecm <= 0 leaves `result`
// untouched; Ecm + Q <= 0 gives zero cross sections. With fill the scanned
// cross section (of the shape) and potential replace gBassCrossSection and gBassPotential.
void BassFusion(const Celement& projectile, const Celement& target, double Ecm, BassFusionResult& result,
                double Q, int shape, bool fill = false);

// The curves of the last filling BassFusion call against the distance between centres (fm).
inline std::unique_ptr<distribution> gBassCrossSection;  // mb
inline std::unique_ptr<distribution> gBassPotential;     // MeV

// hbar omega of the parabolic barrier (MeV): the option "H_omega", 3.0 when not above 0.
double BarrierCurvature();

// The Bass radius 1.16 A^0.3333 - 1.39 A^-0.3333 with the correction of light nuclei (A = 1..23).
double BassNuclearRadius(int A);

}  // namespace zefa
