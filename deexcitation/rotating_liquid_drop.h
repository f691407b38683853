#pragma once
// The fission barrier and the yrast energy of the rotating liquid drop (Cohen,
// Plasil, Swiatecki), interpolated in its tables over the fissility and the
// rotational parameter.

namespace zefa {

// Barrier (MeV) of the nucleus (A, Z) at angular momentum L (hbar).
double FisRot(double A, double Z, double L);
// Energy (MeV) of the rotating ground state of (A, Z) at angular momentum L:
// the rigid-sphere rotational energy plus the table's deformation energy.
double YrastEnergy(double A, double Z, double L);
// The smallest L in 0..300 at which FisRot is not positive; 301 when none.
int FisRotVanishingL(double A, double Z);

}  // namespace zefa
