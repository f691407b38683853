#pragma once
// Element data tables of the stopping-power library (sources named in element_tables.cpp).

namespace zefa {

inline constexpr int kStoppingElementCount = 103;              // elements with weight and density
inline constexpr int kTabulatedExcitationCount = 98;   // elements with a tabulated I and density effect
inline constexpr int kFitElementCount = 92;            // target elements of the stopping fits

struct ElectronGasRow {
  double fermiVelocity;          // units of the Bohr velocity
  double screeningLengthFactor;  // multiplies the Brandt-Kitagawa screening length
};

// Density-effect parametrisation delta(X), X = log10(beta gamma); m = 0 marks an absent row.
struct SternheimerRow {
  double minusC;
  double x0;
  double x1;
  double a;
  double m;
  double delta0;
};

extern const double kStandardAtomicWeights[kStoppingElementCount + 1];
extern const double kElementDensities[kStoppingElementCount + 1];
extern const double kMeanExcitationEnergies[kTabulatedExcitationCount + 1];
extern const double kProtonStoppingCoefficients[kFitElementCount + 1][8];
extern const double kHeliumStoppingCoefficients[kFitElementCount + 1][9];
extern const ElectronGasRow kElectronGas[kFitElementCount + 1];
extern const SternheimerRow kSternheimerParameters[kTabulatedExcitationCount + 1];

}  // namespace zefa
