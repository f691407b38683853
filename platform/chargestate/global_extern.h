#pragma once
// The charge-state code: charge-state distributions of fast heavy ions (Z >= 29 above
// 30 MeV/u as the program uses it) with up to 28 bound electrons (K, L and M shells)
// after a layer of one element, from the rate equations of one-electron capture and loss
// (charge_changing_rates.h, rate_equations.h).

namespace zefa {

// Results written into the result array (kGlobalResultCount doubles).
enum GlobalResult : int {
  kGlobalMeanCharge = 0,        // mean charge of the distribution
  kGlobalMostProbableCharge = 1,
  kGlobalEquilibriumThickness = 2,  // mg/cm2 in which the incoming charge is forgotten to 1 %
  kGlobalWidth = 3,             // standard deviation of the charge
};
inline constexpr int kGlobalResultCount = 4;

// Modes: the distribution after the layer for the incoming one, or the equilibrium.
inline constexpr int kGlobalAfterLayer = 1;
inline constexpr int kGlobalEquilibrium = 3;
// Flag of the after-layer mode: the fraction array holds the incoming distribution;
// with any other flag the ion enters fully stripped.
inline constexpr int kGlobalIncomingGiven = 777;
inline constexpr int kGlobalSuccess = 1;
// The highest ion Z the callers pass (heavier ions are computed as Z = 96).
inline constexpr double kGlobalHighestZ = 96;

// fractions: indexed by the number of bound electrons; entries 0..28 are read (the
// incoming distribution, after-layer mode with kGlobalIncomingGiven) and written (the
// result, summing to 1; entries beyond Z - 1 are 0). layers must be 1. A and Z of the ion,
// the element's atomic mass (u) and Z, thickness (mg/cm2, not negative; the energy is taken
// as constant through it) and energy (MeV/u). Returns kGlobalSuccess, or -1 for invalid
// arguments (the arrays untouched).
int GlobalExtern(double* fractions, double* result, int layers, double A, double Z, double targetMass,
                 double targetZ, double thickness, double energy, int flag, int mode);

}  // namespace zefa
