#pragma once
// Ionization (electron loss) of a fast ion's electrons in collisions with target atoms.

namespace zefa {

// Ionization cross section (cm^2) of one projectile electron of shell n that feels the
// effective charge zEff, by an atom of proton number zTarget, at E MeV/u:
//  - first order, by the target nucleus: the plane-wave Born cross section
//    4 pi a0^2 Z_t^2 (n / zEff)^4 F(y) with F the universal function of
//    ionization_function.h and y = (v n / (zEff v0))^2, for every shell by the velocity
//    scaling of the binary-encounter approximation (J. D. Garcia, Phys. Rev. A 1 (1970) 280),
//    times the relativistic factor 1 + (ln gamma^2 - beta^2) / ln(2 beta^2 / w), w the shell's
//    Dirac binding (DiracShellBindingKeV) over m c^2 (R. Anholt, Phys. Rev. A 19 (1979) 1004;
//    its logarithm taken as at least 1); the binding raised by the target nucleus during the
//    collision by the factor zeta = 1 + 2 Z_t / zEff g(xi), xi = 2 v n / (zEff v0), with the
//    K-shell g(xi) of W. Brandt and G. Lapicki, Phys. Rev. A 23 (1981) 1717 (binding
//    U -> zeta U in the scaling);
//  - by the target electrons (antiscreening, E. C. Montenegro and W. E. Meyerhof, Phys. Rev. A
//    43 (1991) 2289): Z_t free electrons ionizing like unit charges above the threshold
//    (gamma - 1) m c^2 = binding, weighted by 1 - binding / ((gamma - 1) m c^2).
// 0 for E <= 0.
double ShellIonizationCrossSection(double zEff, int n, double zTarget, double energy);

// The relativistic factor above for a binding w (in units of m c^2); 1 at low velocity.
double RelativisticIonizationFactor(double beta, double gamma, double w);

}  // namespace zefa
