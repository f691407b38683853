#pragma once
// Empirical fragmentation cross sections (mb) of a fragment (A, Z) made from a
// projectile (Ap, Zp) on a target nucleus (At, Zt):
//   EPAX 1.00  K. Summerer et al., Phys. Rev. C 42 (1990) 2546
//   EPAX 2.15  K. Summerer, B. Blank, Phys. Rev. C 61 (2000) 034607
//   EPAX 3.1a  K. Summerer, Phys. Rev. C 86 (2012) 014601
//   FRACS 1.1  B. Mei, Phys. Rev. C 95 (2017) 034608
// Each is a mass yield times a charge dispersion, sigma = Y(A) sigma_Z(Z). Pure
// functions of doubles; they never fail.

namespace zefa {

// The user's coefficients of EPAX 2.15 (options file, section "Mechanism").
struct EpaxUserCoefficients {
  double Norm = 1.0;          // "EPAX_p_Norm": overall factor
  double Un = 1.65;           // "EPAX_p_Un": exponent on the neutron-rich side
  double Up0 = 1.788;         // "EPAX_p_Up0", "EPAX_p_Up1", "EPAX_p_Up2":
  double Up1 = 0.004721;      //   exponent on the proton-rich side, Up0 + Up1 A + Up2 A^2
  double Up2 = -1.303e-5;
  int LightFragmentFactors = 1;  // "EPAX_p_H": H, He, Li, Be corrections of the dispatcher
};

inline EpaxUserCoefficients gEpaxUserCoefficients;

// Charge of beta stability for mass number x.
double BetaStabilityZ(double x);

double Epax100CrossSection(double Ap, double Zp, double At, double Zt, double A, double Z);
double Epax100MassYield(double Ap, double At, double A);
double Epax100WidthParameter(double Ap, double A);
double Epax100MostProbableZ(double Ap, double Zp, double A);

// userModified = 1 takes the coefficients of gEpaxUserCoefficients, any other value the standard ones.
double Epax215CrossSection(double Ap, double Zp, double At, double Zt, double A, double Z,
                           int userModified);
double Epax31aCrossSection(double Ap, double Zp, double At, double Zt, double A, double Z);
// E: beam energy in MeV/u.
double FracsCrossSection(double Ap, double Zp, double At, double Zt, double A, double Z, double E);

}  // namespace zefa
