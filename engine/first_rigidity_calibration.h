#pragma once
// Calibration of the beam energy and of the target thickness from the rigidity
// Brho1 of the first field element, tuned on the beam behind the target: the
// beam (gProjectile) leaves the target (gTargetBlock) in charge state q with
// exactly the energy E1 that Brho1 selects for q. Energies in MeV/u,
// thicknesses in mg/cm2 along the path.

namespace zefa {

// E1: the energy per nucleon of the beam in charge state q at Brho1 (0 without
// a field element before the first Faraday cup).
double EnergyAtFirstRigidity(int q);

// The beam energy before the target that leaves E1 behind it.
double BeamEnergyFromFirstRigidity(int q);

// The target thickness that slows the beam from its energy to E1; -1 when E1
// is above the beam energy (no target gives it).
double TargetThicknessFromFirstRigidity(int q);

}  // namespace zefa
