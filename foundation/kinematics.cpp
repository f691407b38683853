/*
 * Converts the motion of an ion between energy per mass unit, Lorentz factor, velocity, momentum
 * and magnetic or electric rigidity, and converts angles. The functions keep no state and chain
 * through a few formulas: the magnetic routes meet in beta gamma, and the electric ones go through
 * beta. Most inverse formulas square their input and lose its sign, so WithSignOf restores it
 * where a signed result is wanted. Differences of nearly equal roots are rewritten as quotients,
 * which keeps slow ions accurate.
 */
#include "foundation/kinematics.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/nucleus.h"

namespace zefa {
namespace {

// Lets a neutral ion (charge 0) pass through the divisions below as if it carried one charge.
double AtLeastOne(double value) { return std::max(value, 1.0); }

// f(|x|) carrying the sign of x.
template <typename Function>
double WithSignOf(double x, Function f) {
  // f sees only the magnitude, so it may square its argument or take roots. Zero and positive
  // values go straight through.
  return x < 0 ? -f(-x) : f(x);
}

// Rest energy (MeV) of the ion plus the added rest energy.
double RestEnergy(const Celement& nucleus, double addedRestEnergy) {
  return nucleus.GetIonMass() * kAtomicMassUnitMeV + addedRestEnergy;
}

// Kinetic energy per mass unit (gamma - 1) x kAtomicMassUnitMeV for beta gamma = x,
// written without the cancellation of sqrt(x^2 + 1) - 1 at small x.
double EnergyFromBetaGamma(double x) {
  // For x = 0.75, x2 is 0.5625, the root is 1.25 and the quotient is 0.5625 / 2.25 = 0.25, which
  // is gamma - 1 for gamma = 1.25.
  const double x2 = x * x;
  return x2 / (std::sqrt(x2 + 1) + 1) * kAtomicMassUnitMeV;
}

}  // namespace

double GammaFromEnergy(double energy) {
  return energy <= 0 ? 1 : 1 + energy * kInverseAtomicMassUnitMeV;
}

double EnergyFromGamma(double gamma) { return (gamma - 1) * kAtomicMassUnitMeV; }

double BetaFromEnergy(double energy) {
  const double gamma = GammaFromEnergy(energy);
  // Catches energies of 0 or less, and also those so small that adding them to 1 in
  // GammaFromEnergy rounds back to 1.
  if (gamma <= 1) return 0;
  // sqrt(1 - 1/gamma^2), written without the cancellation at low energy
  const double t = energy * kInverseAtomicMassUnitMeV;
  // gamma^2 - 1 equals t (2 + t) with t = gamma - 1. For t = 0.25 the root is 0.75, and 0.75 /
  // 1.25 gives beta = 0.6.
  return std::sqrt(t * (2 + t)) / gamma;
}

double GammaFromBeta(double beta) {
  if (beta <= 0) return 1;
  double d = 1 - beta * beta;
  // At beta = 1 the difference is 0 and the division would give infinity; with the floor, gamma
  // becomes 1e20.
  if (std::abs(d) < 1e-40) d = 1e-40;
  return std::sqrt(1 / d);
}

double EnergyFromBeta(double beta) {
  // Written as a negated range test so that NaN also ends in 0.
  if (!(beta > 0 && beta < 1)) return 0;
  return EnergyFromGamma(GammaFromBeta(beta));
}

double BrhoFromEnergy(double energy, double mass, double charge) {
  // Rigidity is proportional to beta gamma m / Q. An energy of 0 or less gives 0 through
  // BetaFromEnergy.
  return BetaFromEnergy(energy) * kBrhoFactor * GammaFromEnergy(energy) * mass / AtLeastOne(charge);
}

double BrhoFromEnergySigned(double energy, double mass, double charge) {
  return WithSignOf(energy, [&](double e) { return BrhoFromEnergy(e, mass, charge); });
}

double EnergyFromBrho(double brho, double mass, double charge) {
  // Solves the BrhoFromEnergy relation for beta gamma. The sign of brho is lost in the square
  // taken by EnergyFromBetaGamma, so use the Signed variant where direction matters.
  return EnergyFromBetaGamma(brho * kInverseBrhoFactor / mass * AtLeastOne(charge));
}

double EnergyFromBrhoSigned(double brho, double mass, double charge) {
  return WithSignOf(brho, [&](double b) { return EnergyFromBrho(b, mass, charge); });
}

double BetaFromBrho(double brho, double mass, double charge) {
  return BetaFromEnergy(EnergyFromBrho(brho, mass, charge));
}

double BrhoFromBeta(double beta, double mass, double charge) {
  return BrhoFromEnergy(EnergyFromBeta(beta), mass, charge);
}

double ErhoFromBeta(double beta, double mass, double charge) {
  return beta * beta * mass * GammaFromBeta(beta) * kErhoFactor / AtLeastOne(charge);
}

double BetaFromErho(double erho, double mass, double charge) {
  // Positive root of beta^4 / (1 - beta^2) = X^2.
  const double x = erho * kInverseErhoFactor * AtLeastOne(charge) / AtLeastOne(mass);
  // With X = beta^2 gamma, u = beta^2 solves u^2 + r u - r = 0. For beta = 0.6, X is 0.45 and r is
  // 0.2025; the inner root is 0.9225, so u = (0.9225 - 0.2025) / 2 = 0.36.
  const double r = x * x;
  return std::sqrt((std::sqrt(r * r + 4 * r) - r) / 2);
}

double ErhoFromEnergy(double energy, double mass, double charge) {
  return ErhoFromBeta(BetaFromEnergy(energy), mass, AtLeastOne(charge));
}

double ErhoFromEnergySigned(double energy, double mass, double charge) {
  return WithSignOf(energy, [&](double e) { return ErhoFromEnergy(e, mass, charge); });
}

double EnergyFromErho(double erho, double mass, double charge) {
  return EnergyFromBeta(BetaFromErho(erho, mass, charge));
}

double BrhoFromErho(double erho, double mass, double charge) {
  return BrhoFromBeta(BetaFromErho(erho, mass, charge), mass, charge);
}

double ErhoFromBrho(double brho, double mass, double charge) {
  return ErhoFromBeta(BetaFromBrho(brho, mass, charge), mass, charge);
}

double NucleusMomentumFromEnergy(const Celement& nucleus, double energy, double addedRestEnergy) {
  // W sqrt(1 - M^2 / W^2) with W = M + T, that is sqrt(T (T + 2M))
  if (std::abs(energy) * nucleus.GetIonMass() <= 1e-10) return 0;
  // The cut above acts on the total kinetic energy in MeV, not on the energy per mass unit, so it
  // depends on the ion mass.
  return MomentumFromEnergy(nucleus.GetIonMass(), energy, addedRestEnergy);
}

double NucleusEnergyFromMomentum(const Celement& nucleus, double momentum, double addedRestEnergy) {
  return EnergyFromMomentum(nucleus.GetIonMass(), momentum, addedRestEnergy);
}

double NucleusMomentumFromBeta(const Celement& nucleus, double beta, double addedRestEnergy) {
  return WithSignOf(
      beta, [&](double b) { return RestEnergy(nucleus, addedRestEnergy) * b * GammaFromBeta(b); });
}

double NucleusBetaFromMomentum(const Celement& nucleus, double momentum, double addedRestEnergy) {
  const double rest = RestEnergy(nucleus, addedRestEnergy);
  // Velocity is momentum over total energy: p = 3 with a rest energy of 4 gives 3 / 5 = 0.6.
  return WithSignOf(momentum, [&](double p) { return p / std::sqrt(p * p + rest * rest); });
}

double NucleusMomentumPerCharge(const Celement& nucleus, double energy, double addedRestEnergy) {
  // beta gamma x (M / kAtomicMassUnitMeV) / Q x kAtomicMassUnitMeV x 0.001 = p / Q / 1000
  return NucleusMomentumFromEnergy(nucleus, energy, addedRestEnergy) /
         AtLeastOne(nucleus.GetQAsDouble()) * 0.001;
}

double NucleusEnergyFromMomentumPerCharge(const Celement& nucleus, double momentumPerCharge,
                                          double addedRestEnergy) {
  // The added rest energy is turned from MeV into mass units before it joins the ion mass.
  const double massPerCharge =
      (nucleus.GetIonMass() + addedRestEnergy * kInverseAtomicMassUnitMeV) /
      AtLeastOne(nucleus.GetQAsDouble());
  return WithSignOf(momentumPerCharge, [&](double p) {
    // The factor 1000 takes GeV/c back to MeV/c; dividing by the rest energy per charge leaves
    // beta gamma.
    return EnergyFromBetaGamma(p / massPerCharge * kInverseAtomicMassUnitMeV * 1000);
  });
}

double MomentumFromEnergy(double mass, double energy, double addedRestEnergy) {
  return WithSignOf(energy, [&](double e) {
    // Total kinetic energy T in MeV. With T = 1 and a rest energy of 4, p = sqrt(1 x 9) = 3;
    // EnergyFromMomentum turns 3 back into 9 / (5 + 4) = 1 before dividing by the mass.
    const double kinetic = mass * e;
    return std::sqrt(kinetic * (kinetic + 2 * (mass * kAtomicMassUnitMeV + addedRestEnergy)));
  });
}

double CmEnergyFromLabEnergy(double labEnergy, double mp, double mt) {
  const double M = (mp + mt) * kAtomicMassUnitMeV, Mt = mt * kAtomicMassUnitMeV;
  // With both rest energies equal to 1 and labEnergy = 6, M is 2 and x is 3, so the result is 2 x
  // 3 / (2 + 1) = 2. LabEnergyFromCmEnergy returns 2 x 6 / 2 = 6.
  const double x = 2 * Mt * labEnergy / (M * M);
  return M * x / (std::sqrt(1 + x) + 1);  // sqrt(M^2 + 2 Mt T) - M without the cancellation
}

double LabEnergyFromCmEnergy(double cmEnergy, double mp, double mt) {
  const double M = (mp + mt) * kAtomicMassUnitMeV, Mt = mt * kAtomicMassUnitMeV;
  return cmEnergy * (cmEnergy + 2 * M) / (2 * Mt);
}

double LabEnergyFromRecoilEnergy(double recoilEnergy, double mp, double mt) {
  const double Mp = mp * kAtomicMassUnitMeV, Mt = mt * kAtomicMassUnitMeV;
  // Same example: the recoil is 6 - 2 = 4, x is 8, and 4 + 8 / (3 + 1) = 6 recovers the laboratory
  // energy.
  const double x = 2 * Mt * recoilEnergy / (Mp * Mp);
  return recoilEnergy + Mp * x / (std::sqrt(1 + x) + 1);  // R - Mp + sqrt(Mp^2 + 2 Mt R)
}

double EnergyFromMomentum(double mass, double momentum, double addedRestEnergy) {
  const double rest = mass * kAtomicMassUnitMeV + addedRestEnergy;
  // (sqrt(M^2 + p^2) - M) / m, written without the cancellation at small p
  return WithSignOf(
      momentum, [&](double p) { return p * p / (std::sqrt(rest * rest + p * p) + rest) / mass; });
}

double BrhoFromMomentum(double momentum, double charge) {
  // Unlike the conversions that take a mass, this one does not raise a low charge to 1: a neutral
  // ion gets 0. The mass is not needed because it is already contained in the momentum.
  if (momentum == 0 || charge <= 0) return 0;
  return momentum * kBrhoFactor / (charge * kAtomicMassUnitMeV);
}

double MomentumFromBrho(double brho, double charge) {
  return brho * kInverseBrhoFactor * charge * kAtomicMassUnitMeV;
}

double ErhoFromMomentum(double momentum, double mass, double charge) {
  // The sign has to be carried around the chain, since ErhoFromBrho passes through a squared
  // rigidity.
  return WithSignOf(
      momentum, [&](double p) { return ErhoFromBrho(BrhoFromMomentum(p, charge), mass, charge); });
}

double MomentumFromErho(double erho, double mass, double charge) {
  return WithSignOf(
      erho, [&](double e) { return MomentumFromBrho(BrhoFromErho(e, mass, charge), charge); });
}

double DegToRad(double degrees) { return degrees * kDegToRad; }
double RadToDeg(double radians) { return radians * kRadToDeg; }
long double DegToRadL(long double degrees) { return degrees * kDegToRadPrecise; }
long double RadToDegL(long double radians) { return radians * kRadToDegPrecise; }
double DegToMrad(double degrees) { return degrees * kDegToMrad; }
double MradToDeg(double mrad) { return mrad * kMradToDeg; }
long double DegToMradL(long double degrees) { return degrees * kDegToMradPrecise; }
long double MradToDegL(long double mrad) { return mrad * kMradToDegPrecise; }

double InverseCosine(double degrees) {
  const double c = std::cos(DegToRad(degrees));
  return c == 0 ? 0 : std::abs(1 / c);
}

double AbsCosine(double degrees) { return std::abs(std::cos(DegToRad(degrees))); }

double AngleFromRatio(double a, double b) {
  if (a <= 0) return 0;
  // After both tests 0 < a <= b holds, so b is not 0 and acos stays in its domain. Valid results
  // run from 0 to below 90 degrees, which keeps -1 distinct.
  if (a > b) return -1;
  return RadToDeg(std::acos(a / b));
}

double ExpSeries4(double x) {
  double sum = 1;
  double term = 1;
  for (int i = 1; i <= 4; ++i) {
    // Each term comes from the previous one, x^i / i!, without powers or factorials. For x = 1 the
    // sum is 2.7083.
    term *= x / i;
    sum += term;
  }
  return sum;
}

}  // namespace zefa
