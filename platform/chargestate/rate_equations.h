#pragma once
// Rate equations of the charge-state fractions of an ion crossing matter:
// dF/dx = A F, x in atoms/cm^2, with F[k] the fraction with k bound electrons and A the
// rate matrix of one-electron capture and loss (columns summing to 0).

#include <vector>

#include "platform/chargestate/charge_changing_rates.h"

namespace zefa {

using Matrix = std::vector<std::vector<double>>;

// The rate matrix A of the cross sections (cm^2).
Matrix RateMatrix(const ChargeChangingRates& rates);

// The equilibrium fractions: the eigenvector of A for the eigenvalue 0, normalised to sum 1,
// by the state reduction of Grassmann, Taksar and Heyman (Oper. Res. 33 (1985) 1107), which
// adds only non-negative terms and so keeps fractions of any smallness exact.
// Empty when some state cannot be left towards fewer electrons.
std::vector<double> EquilibriumFractions(const Matrix& A);

// F after x atoms/cm^2: exp(A x) F0 by uniformisation (a Poisson sum of powers of the
// non-negative matrix I + A / q) and repeated squaring; fractions stay non-negative.
std::vector<double> FractionsAfter(const Matrix& A, const std::vector<double>& incoming, double x);

// The slowest relaxation rate (cm^2): minus the largest eigenvalue of A below 0, from the
// symmetric tridiagonal form of the one-electron rate matrix by Sturm-sequence bisection.
// The memory of the incoming charge decays as exp(-rate x).
double SlowestRelaxationRate(const ChargeChangingRates& rates);

}  // namespace zefa
