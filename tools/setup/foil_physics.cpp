/*
 * Turns beam and foil properties into displacement cross sections, temperatures, heating rates and
 * thinning speeds, and from these into lifetimes. The functions keep no state;
 * StationarySublimationLifetime alone writes to an argument, the caller's history. It steps the
 * thickness forward with SublimationSpeed, whereas HeatingRate and SublimationMassRate are the two
 * derivatives for a time-dependent simulation. Rates of loss are negative throughout.
 */
#include "tools/setup/foil_physics.h"

#include <algorithm>
#include <cmath>

#include "foundation/compound.h"
#include "foundation/interpolation.h"
#include "foundation/nucleus.h"
#include "matter/residual_energy.h"
#include "numerics/distribution.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr double kRadiationConstant = 5.67e-12;  // W/(cm2 K4)
constexpr double kSublimationTemperature = 83500;  // K
constexpr double kBohrRadius = 5.3e-9;  // cm
constexpr double kReducedEnergyFactor = 6.945e12;
constexpr double kStoppingFactor = 1.809557368467719e-06;  // 4 pi e2, eV cm
constexpr double kHighestCarbonTemperature = 3973;  // K

double FourthPower(double x) { return x * x * x * x; }

double ReducedNuclearStopping(double reducedEnergy) {
  const double e = reducedEnergy;
  // The added 2.72 keeps the logarithm near 1 as e goes to 0, so the stopping falls as sqrt(e);
  // the form for high e would turn negative below 1.
  if (e <= 10) return 1.7 * std::sqrt(e) * std::log(e + 2.72) / (1 + 6.8 * e + 3.4 * std::pow(e, 1.5));
  return 0.5 * std::log(e) / e;
}

}  // namespace

double DisplacementCrossSection(const Celement& beam, double energy, const Celement& foil,
                                double displacementEnergy) {
  const double Z1 = beam.GetZ();
  const double Z2 = foil.GetZ();
  const double M1 = beam.GetNuclearMass();
  const double M2 = foil.GetAtomicMass();
  if (Z1 <= 0 || Z2 <= 0) return 0;
  // Screening length in cm, where exp and log form the power -2/3. For Z1 = 36 and Z2 = 4 the
  // roots add up to 8, the power is 0.25 and a is about 1.19e-9.
  const double a = 0.9 * kBohrRadius * std::exp(-2.0 / 3.0 * std::log(std::sqrt(Z1) + std::sqrt(Z2)));
  const double reduced = kReducedEnergyFactor * a * M1 * M2 * energy / (Z1 * Z2 * (M1 + M2));
  if (reduced < 1e-10 || displacementEnergy < 1e-10) return 0;
  const double stopping = kStoppingFactor * a * Z1 * Z2 * M1 * ReducedNuclearStopping(reduced) / (M1 + M2);
  return stopping * 0.5 / displacementEnergy;
}

double StationaryTemperature(double power, double emissivity, double T0) {
  if (emissivity < 1e-10) return T0;
  // Solves power = 2 * emissivity * kRadiationConstant * (T^4 - T0^4). With 9.072 W/cm2,
  // emissivity 0.8 and T0 = 293 the added term is 1e12 and T about 1002 K.
  return std::exp(0.25 * std::log(FourthPower(T0) + 0.5 * power / emissivity / kRadiationConstant));
}

double HeatCapacity(const FoilSettings& settings, double T) {
  if (settings.HeatCapacityMode == 1) return settings.CapacityConstant;
  // Outside its range the polynomial is held at the nearer end; an InitialTemperature above the
  // upper limit wins over it. At 1000 K the result is about 1.72 J/g/K.
  const double t = std::max(settings.InitialTemperature, std::min(T, kHighestCarbonTemperature));
  return 0.0127 + t * (0.002872 + t * (-1.45e-06 + t * (3.12e-10 + t * -2.38e-14)));
}

double HeatingRate(const FoilSettings& settings, double T, double m, double power) {
  if (!(m > 0)) return 0;
  const double c = HeatCapacity(settings, std::max(std::min(T, 7946.0), 0.1));
  const double k = 2 * settings.epsilon * kRadiationConstant;
  const double C = c * m;
  // A vanishing heat content gives a rate near zero instead of a division by zero.
  const double f = C > 1e-30 ? 1 / C : C;
  const double T0 = settings.InitialTemperature;
  // Below T0 the radiated and absorbed terms cancel, so without power the foil does not cool under
  // its starting temperature. The upper bound limits the fourth power when a trial step
  // overshoots.
  const double radiating = std::max(std::min(T, 1e10), T0);
  return (k * FourthPower(T0) + power - k * FourthPower(radiating)) * f;
}

double SublimationSpeed(double h, double s, double alpha) {
  // A thickness stepped below zero also ends here, which stops further thinning.
  if (h * s * alpha < 1e-20) return 0;
  // At h = h0 the product is ZEFAcoef * power / (2 * epsilon * kRadiationConstant). T varies as
  // sqrt(h), so a foil thinned to a quarter runs at half the temperature.
  const long double T = std::exp(0.25L * std::log(static_cast<long double>(h) * s * h));
  return static_cast<double>(-alpha * std::exp(-kSublimationTemperature / T) / std::sqrt(T));
}

double SublimationMassRate(const FoilSettings& settings, double T) {
  const double t = std::max(T, 1.0);
  return -settings.alpha1 * std::exp(-kSublimationTemperature / t) / std::sqrt(t);
}

double StationarySublimationLifetime(const FoilSettings& settings, const Compound& material,
                                     distribution& history, double power) {
  const double h0 = material.GetThickness(kMillimetreEffective) * 0.1;
  const double heatLoss = 2 * h0 * settings.epsilon * kRadiationConstant / settings.ZEFAcoef;
  if (heatLoss < 1e-30) return -1;
  const double s = power / h0 / heatLoss;
  const double u0 = SublimationSpeed(h0, s, settings.alpha2);
  if (u0 >= -1e-40) return -2;
  const double tau = std::fabs(h0 / u0);
  if (tau > 1e60) return -2;

  // The grid is logarithmic and scaled by tau, the time to vanish at the initial speed, so it
  // suits fast and slow sublimation alike.
  history.SetRange(std::log10(0.01 * tau), std::log10(1e15 * tau));
  history.SetValue(0, h0);
  double previousTime = std::pow(10.0, history.GetX(0));
  double previousH = h0;
  double speed = u0;
  double result = -1;
  for (int i = 1; i <= history.GetN(); ++i) {
    const double t = std::pow(10.0, history.GetX(i));
    // Explicit Euler step: the speed belongs to the previous thickness and is renewed only after h
    // is stored.
    const double h = previousH + speed * (t - previousTime);
    history.SetValue(i, h);
    // Only the first crossing counts. With h0 = 10, a fall from 6 at 2 s to 4 at 3 s gives 2.5 s.
    if (result < 0 && h < 0.5 * h0) result = InterpolateLinear(previousH, previousTime, h, t, 0.5 * h0);
    speed = SublimationSpeed(h, s, settings.alpha2);
    previousH = h;
    previousTime = t;
  }
  history.ScaleValues(1e4);  // micron
  return result;
}

double RadiationDamageK1(const FoilSettings& settings, int Z) {
  if (settings.UseK1Function != 1) return settings.foil_k1;
  // With the default constants and Z = 18 this is 50 * exp(-1.26), about 14.2.
  return settings.foil_k10 * std::exp(settings.foil_k11 * Z);
}

double RadiationDamageLifetime(double k1, double displacementRate, double T, double k2) {
  if (!(displacementRate * T > 0)) return 0;
  // At a fixed temperature, a displacement rate 16 times higher shortens the lifetime by 16^1.25 =
  // 32.
  return k1 * std::exp(-1.25 * std::log(displacementRate)) * std::exp(-k2 / T);
}

double PowerLostInFoil(const Celement& beam, double energy, const Compound& material, double P0) {
  if (!(energy > 0)) return 0;
  const double residual = ResidualEnergy(beam, energy, material, material.GetThickness(kMgPerCm2Effective));
  return (1 - residual / energy) * P0;
}

}  // namespace zefa
