#pragma once
// Nuclear sizes and Coulomb repulsion shared by the reaction, fusion,
// de-excitation and fission models. Energies in MeV, lengths in fm.

namespace zefa {

class Celement;
class Compound;

// 1.438 Za Zb / (1.36 (Aa^1/3 + Ab^1/3) + 0.5).
double CoulombBarrier(const Celement& a, const Celement& b);
// 1.44 Za Zb / (1.22 (Aa^1/3 + Ab^1/3) + dR): dR is "R_Evaporation" for a mode
// other than 0, else CoulombBarrierDistance(Aa + Ab); mode -1 takes "Mode_manual".
double EvaporationCoulombBarrier(const Celement& a, const Celement& b, int mode);
// The automatic extra distance a0 + a1 A^1/3 + a2 A^2/3 ("EvapAuto" coefficients).
double CoulombBarrierDistance(double A);
// 1 - V / Ecm of the ion (E in MeV/u) on the material's first component, 0 at or below the barrier.
double CoulombFactor(const Celement& ion, const Compound& material, double E);

// r0 A^1/3 (1 + 2 beta / 3).
double DeformedRadius(double A, double beta, double r0);
// Coulomb energy of two touching deformed fragments ("FisBeta1" for the lighter,
// "FisBeta2" for the heavier, tip distance "FisTKE_d"); 0 when either Z < 1.
double FissionFragmentsTKE(const Celement& f1, const Celement& f2);

// 1 / (1 + e^x), exactly 0 above x = 100 and 1 below x = -25.
double FermiFunction(double x);
// 1.28 A^1/3 - 0.76 + 0.8 A^-1/3.
double EquivalentSharpRadius(const Celement& nucleus);

}  // namespace zefa
