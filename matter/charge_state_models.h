#pragma once
// The charge-state models of an ion of energy E (MeV/u) after one element Z_t: each
// fills the fractions f[0..Z-1] (index = bound electrons) and returns the mean charge.
// Below 1e-10 MeV/u every model gives all fraction at charge 1 and mean 0.

#include "matter/charge_state_fractions.h"

namespace zefa {

class Celement;

// Model codes of the option "ChargeState".
enum ChargeStateModel : int {
  kWingerModel = 0,
  kLeonModel = 1,
  kShimaModel = 2,
  kGlobalWingerModel = 3,
  kGlobalLeonModel = 4,
  kSchiwietzModel = 5,
};

// The two models that use the charge-state code above 30 MeV/u.
inline bool IsGlobalChargeModel(int model) { return model == kGlobalWingerModel || model == kGlobalLeonModel; }

// Below this energy (MeV/u) an ion counts as at rest: all fraction at charge 1.
inline constexpr double kChargeStateLowestEnergy = 1e-10;
// Lowest energy (MeV/u) at which the charge-state code is used.
inline constexpr double kGlobalLowestEnergy = 30.0;

// Winger's formula, modified: the mean from the fit, a chi-square shape of the fitted width
// (J. A. Winger et al., 1992).
double WingerChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ);
// Leon's formula, modified (Gaussian; the coefficients gLeonCoefficients).
double LeonChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ);
// Shima's formula (Gaussian).
double ShimaChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ);
// Schiwietz's formula (Gaussian), for solids or gases.
double SchiwietzChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ, bool solid);
// The charge-state code above 30 MeV/u for Z >= "MinZ_Global", the low-energy model
// (0 Winger, 1 Leon) below, both mixed linearly between 30 MeV/u and "UB_Global". With
// "EquilibriumMode" 1 at or above "UB_Global" the distribution after the thickness
// (mg/cm2) for the incoming one in f; otherwise the equilibrium.
double GlobalChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ, double targetMass,
                          int lowEnergyModel, double thickness);

// Width of the Winger distribution: the first local maximum at or beyond ln X of the fitted
// width in ln X (x), ln Z (y) and ln Z_t (w).
double WingerWidth(double x, double y, double w);
// sqrt((x + 0.37 Z^0.6) / x) for x > 0, else 1.
double SchiwietzWidthFactor(double x, double Z);

}  // namespace zefa
