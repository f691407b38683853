#pragma once
// The fission-barrier fit of A.J. Sierk, Phys. Rev. C 33 (1986) 2039: the
// barrier of a rotating nucleus as a fit over Z, A and L.

namespace zefa {

struct BarFitResult {
  double barrier = -1;            // MeV; -1 outside the fit's range, 50 for Z < 19
  double groundStateEnergy = 0;   // MeV; 0 at L = 0, above Lmax and outside the fit
  double maxAngularMomentum = 0;  // hbar: the L at which the barrier vanishes
};

BarFitResult BarFit(int A, int Z, int L);

// P0(x) .. P(n-1)(x) into p[0..n-1].
void LegendrePolynomials(double x, int n, double* p);

}  // namespace zefa
