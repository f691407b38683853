#pragma once
// Energy-loss straggling rates: the variance of the energy loss of an ion per unit thickness
// of a material, MeV^2 per mg/cm2 of the whole ion. Energies in MeV/u.

namespace zefa {

class Celement;
class Compound;

// Energy-straggling method codes (option "EnergyStraggling").
inline constexpr int kStragglingEmpirical = 0;  // the rate formula below
inline constexpr int kStragglingAtima = 1;      // Bohr theory with its corrections (enlost)
inline constexpr int kStragglingNone = 2;

// Empirical rate for one element (Z, atomic mass u): s^2 with s = (K1 ln E + K2) Z_ion
// sqrt(0.001 Z_t / M_t) / 2.355; 0 unless E > 0.001. K1 and K2 are the options' slope and
// free member, gStragglingCoefficientK1 and gStragglingCoefficientK2 (charge_state_settings.h).
double StragglingRateOfElement(int zIon, int zTarget, double mTarget, double energy);

// Rate in a material by method (-1: the option): the sum over the used components of their
// mass fraction times their rate (variances add over the thickness each component makes up).
// With method 1 an element without a value (rate exactly 0) makes the whole sum fall back
// to method 0. Method 2 and codes other than 0 and 1 give 0.
double EnergyStragglingRate(const Celement& ion, double energy, const Compound& material,
                            int method);

// EnergyStragglingRate x thickness (mg/cm2): the energy-loss variance of a layer, MeV^2.
double EnergyLossVariance(const Celement& ion, double energy, const Compound& material,
                          double thickness, int method);

}  // namespace zefa
