#pragma once
// Electron-capture cross sections of a fast ion, cm^2.

namespace zefa {

// Non-radiative capture of one electron from a target shell n into a projectile shell
// m in the relativistic eikonal approximation (J. Eichler, Phys. Rev. A 32 (1985) 112,
// in its closed form for capture between hydrogen-like states), for
// hydrogen-like states of charges a = Z1 / n (binding of the target electron),
// b = Zp / m (the projectile state) and c = Z2 / n (the Coulomb distortion) at E MeV/u.
// The capture from a full target shell into a full projectile shell is 2 n^2 m^2 times this.
double EikonalCaptureCrossSection(double Z1, double Zp, double Z2, int n, int m, double energy);

// Radiative capture of a free electron of kinetic energy electronKeV (in the ion's frame)
// into an empty K shell of binding bindingKeV: the Stobbe cross section of the
// non-relativistic dipole approximation (M. Stobbe, Ann. Phys. 7 (1930) 661; H. A. Bethe and
// E. E. Salpeter, Quantum Mechanics of One- and Two-Electron Atoms, 1957),
// 9.165e-21 eta^2 g^2 exp(-4 eta atan(1/eta)) / (1 - exp(-2 pi eta)), eta = sqrt(I / T),
// g = eta^2 / (1 + eta^2). 0 when either energy is not positive.
double StobbeKShellCapture(double bindingKeV, double electronKeV);

// Radiative capture of a free electron into an empty shell n of binding bindingKeV:
// Kramers' semiclassical cross section (H. A. Kramers, Phil. Mag. 46 (1923) 836),
// (32 pi / (3 sqrt 3)) alpha^3 a0^2 n I^2 / (T (T + I)). 0 when either energy is not positive.
double KramersShellCapture(double bindingKeV, double electronKeV, int n);

}  // namespace zefa
