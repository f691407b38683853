/*
 * Gives the Fermi-gas quantities of an excited nucleus: pairing energy, level-density parameter,
 * temperature, level density and the thermal energy left after an emission. The parameter includes
 * a shell correction that fades with excitation, and the other quantities build on it. Global
 * evaporation settings decide whether pairing and shell effects enter, so results change with
 * them. At low energy, where the plain formulas break down, temperature and level density switch
 * to smooth continuations.
 */
#include "deexcitation/level_density.h"

#include <cmath>

#include "numerics/guarded_exp.h"
#include "foundation/interpolation.h"
#include "foundation/mass_formula.h"
#include "foundation/nucleus.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

constexpr double kSqrtPiOver12 = 0.14770448757545968;
constexpr double kLowEnergyBranch = 2.0;  // MeV of thermal energy below which T is a parabola

// In manual mode the state density mode decides; in automatic mode only the mass threshold counts,
// and the state density mode is not read.
bool PairingRule(int A) {
  const EvaporationSettings& s = gEvaporationSettings;
  return (s.StateDensityMode >= 1 && s.Mode_manual == 1) || (A > s.Auto_A_Pairing && s.Mode_manual == 0);
}

bool ShellRule(int A) {
  const EvaporationSettings& s = gEvaporationSettings;
  return (s.StateDensityMode == 2 && s.Mode_manual == 1) || (A > s.Auto_A_Pairing && s.Mode_manual == 0);
}

double SmoothParameter(double A) { return 0.111 * A + 0.107 * std::pow(A, 2.0 / 3.0); }

// Ratio of the saddle to the ground-state level-density parameter.
double SaddleRatio(int Z) {
  if (Z < 85) return 1.08;
  if (Z > 89) return 1.04;
  // Joins the two constants without a jump: 1.08 at Z = 85, 1.06 at 87 and 1.04 at 89.
  return 1.04 + 0.01 * (89 - Z);
}

// rho(u, p) of the Fermi gas.
long double FermiGasDensity(double u, double p) {
  return kSqrtPiOver12 * SafePower(p, -0.25) * SafePower(u, -1.25) *
         SafeExpLong(std::min(2.0 * std::sqrt(p * u), 500.0));
}

}  // namespace

double PairingEnergy(const Celement& nucleus, bool fission) {
  if (!PairingRule(nucleus.GetA()) || nucleus.GetZ() <= 2) return 0.0;
  // Counts even nucleon kinds: 0 for odd-odd, 1 for odd mass, 2 for even-even. With a delta
  // setting of 12 and A = 144, an even-even nucleus gets 2 MeV.
  const int k = (nucleus.IsZEven() ? 1 : 0) + (nucleus.IsNEven() ? 1 : 0);
  const double delta = fission ? gEvaporationSettings.DeltaOddEvenFission : gEvaporationSettings.DeltaOddEven;
  return k * delta / std::sqrt(nucleus.GetAAsDouble());
}

double LevelDensityParameter(const Celement& nucleus, double excitation, bool fission, bool shell) {
  const double A = nucleus.GetAAsDouble();
  if (A <= 0) return 0.0;
  const double a0 = SmoothParameter(A);
  double f = 1.0;
  if (nucleus.GetZ() > 2 && shell && ShellRule(nucleus.GetA())) {
    const double U = std::max(excitation, 0.001);
    const double delta = PairingEnergy(nucleus, false);
    double Ueff = U - delta;
    // Below the pairing energy a small positive value stands in, since Ueff is a divisor: U = 0.5
    // with delta = 1 gives 0.0005.
    if (Ueff < 0.001) Ueff = std::fabs(delta) > 1e-5 ? 0.001 * U / delta : 1e-5;
    const double gamma = a0 / (0.46 * std::pow(A, 4.0 / 3.0));
    f = 1.0 + ShellCorrectionEnergy(nucleus) * (1.0 - SafeExp(-gamma * Ueff)) / Ueff;
    // A strongly negative shell correction could push the factor to zero or below; the floor keeps
    // the parameter positive for the divisions and roots that use it.
    f = std::max(f, 0.5);
  }
  double a = a0 * f;
  if (fission) a *= SaddleRatio(nucleus.GetZ());
  return a;
}

double NuclearTemperature(const Celement& nucleus, double excitation, bool fission) {
  if (excitation <= 1e-10) return 0.0;
  const double delta = PairingEnergy(nucleus, fission);
  const double U = excitation - delta;
  if (std::fabs(delta) > 1e-4 && U < kLowEnergyBranch) {
    const double E1 = delta + kLowEnergyBranch;
    const double a1 = LevelDensityParameter(nucleus, E1, fission, true);
    const double T1 = std::sqrt(kLowEnergyBranch / a1);
    // The parabola passes through zero at zero excitation and meets the square-root law at E1 with
    // the same value T1 and, for constant a1, the same slope.
    double b = 0.5 / (a1 * T1 * E1) - T1 / (E1 * E1);
    double c = T1 / E1 - b * E1;
    // A negative linear term would make the temperature negative near zero, so the slope match is
    // given up and only the value at E1 is kept.
    if (c < 0) {
      c = 0;
      b = T1 / (E1 * E1);
    }
    return (b * excitation + c) * excitation;
  }
  const double a = LevelDensityParameter(nucleus, excitation, fission, true);
  if (a <= 0) return 0.0;
  return std::sqrt(U / a);
}

// Inverts NuclearTemperature without iterating: three trial energies around a0 T squared are
// turned into temperatures, and a parabola through them is read at the requested one. With a0 = 10
// and T = 1 the trials are 8.1, 10 and 12.1 MeV.
double ExcitationFromTemperature(const Celement& nucleus, double temperature, bool fission) {
  const double A = nucleus.GetAAsDouble();
  if (temperature <= 1e-6 || A <= 0) return 0.0;
  const double a0 = SmoothParameter(A);
  double E[3], T[3];
  const double scale[3] = {0.9, 1.0, 1.1};
  for (int i = 0; i < 3; ++i) {
    E[i] = a0 * std::pow(scale[i] * temperature, 2);
    T[i] = NuclearTemperature(nucleus, E[i], fission);
  }
  return InterpolateParabola(T[0], E[0], T[1], E[1], T[2], E[2], temperature);
}

long double LevelDensity(const Celement& nucleus, double excitation, bool fission) {
  if (excitation <= 1e-10) return 0.0L;
  const double a = LevelDensityParameter(nucleus, excitation, fission, true);
  if (a <= 0) return 0.0L;
  const bool shellRule = ShellRule(nucleus.GetA());
  const double Um = (shellRule ? 2.0 : 1.5) * 3.125 / a;
  const double delta = PairingRule(nucleus.GetA()) ? PairingEnergy(nucleus, fission) : 0.0;
  const double U = excitation - delta;
  long double rho;
  if (U >= Um) {
    rho = FermiGasDensity(U, a);
  } else {
    // The Fermi-gas formula diverges as U goes to zero, so below Um the logarithm is extended as a
    // straight line through Um and Um + 3. Both abscissas are shifted by delta because the line is
    // read at the full excitation.
    const double U1 = Um, U2 = Um + 3.0;
    const double a1 = LevelDensityParameter(nucleus, U1, fission, true);
    const double a2 = LevelDensityParameter(nucleus, U2, fission, true);
    const double ln1 = static_cast<double>(std::log(FermiGasDensity(U1, a1)));
    const double ln2 = static_cast<double>(std::log(FermiGasDensity(U2, a2)));
    rho = SafeExpLong(InterpolateLinear(U1 + delta, ln1, U2 + delta, ln2, excitation));
  }
  return rho / 1.71L;
}

// Solves U + Energy_in_T * sqrt(U / a) = excitation for U, as a quadratic in x = sqrt(U). With
// Energy_in_T = 2, a = 4 and excitation 6, b is 1, x is 2 and the result is 4. An excitation of
// zero or less is returned unchanged.
double ResidualThermalEnergy(const Celement& nucleus, double excitation) {
  if (excitation <= 0) return excitation;
  const double a = LevelDensityParameter(nucleus, excitation, false, true);
  if (a <= 0) return 0.0;
  const double b = gEvaporationSettings.Energy_in_T / std::sqrt(a);
  const double x = (std::sqrt(b * b + 4.0 * excitation) - b) / 2.0;
  return x * x;
}

}  // namespace zefa
