#pragma once
// Phase shifts of the Dirac partial waves of an electron scattered by a bare nucleus, as the
// Lindhard-Sorensen theory takes them: the exact relativistic Coulomb phases of a point
// charge and their change when the charge fills a uniform sphere. Units hbar = m c = 1:
// the electron has total energy gamma and momentum beta gamma in the rest frame of the ion.

#include <complex>
#include <vector>

namespace zefa {

// ln Gamma(z) for z off the poles 0, -1, -2, ... (the imaginary part modulo 2 pi).
std::complex<double> LogGamma(std::complex<double> z);

// Point-charge phase shift of partial wave kappa, modulo pi:
//   exp(2i delta) = (kappa - i eta/gamma)/(s - i eta)
//                   x Gamma(s+1-i eta)/Gamma(s+1+i eta) exp(i pi (l-s))
// with s = sqrt(kappa^2 - (alpha z)^2), eta = alpha z / beta, and argGamma = arg Gamma(s+1+i eta).
double CoulombPhaseShift(int kappa, double s, double argGamma, double eta, double gamma);

// Uniform-sphere radius of the charge of a nucleus of mass number A, 1.2 A^1/3 fm, in units of
// hbar/(m c) of the electron.
double NuclearChargeRadius(double massNumber);

// Changes of the phase shifts of kappa = -n (minus[n]) and +n (plus[n]) when the charge
// alpha z fills a sphere of radius `radius` (hbar/(m c)) instead of a point: the regular
// solution inside the sphere (a power series in r) matched at its surface to the regular and
// irregular Dirac-Coulomb solutions outside. Listed up to the n beyond which they stay below
// 1e-10 (both vectors hold index 0 unused); empty for radius 0.
struct NuclearSizeShifts {
  std::vector<double> minus, plus;

  double Of(int kappa) const;  // 0 beyond the listed partial waves
};
NuclearSizeShifts NuclearSizePhaseShifts(double alphaZ, double betaGamma, double radius);

}  // namespace zefa
