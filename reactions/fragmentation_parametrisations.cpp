/*
 * Computes fragment yields from closed formulas that share one scheme. A mass yield falls
 * exponentially with the number of removed nucleons, a most probable charge is built from beta
 * stability plus corrections, and a width parameter R sets how fast the yield drops away from that
 * charge. The helpers in the unnamed namespace hold the parts common to several versions, and the
 * public functions supply the coefficients and the corrections near the projectile mass. The one
 * piece of shared state is gEpaxUserCoefficients, read by EPAX 2.15 on request.
 */
#include "reactions/fragmentation_parametrisations.h"

#include <cmath>

#include "foundation/numeric_helpers.h"

namespace zefa {
namespace {

constexpr double kEpaxInversePi = 0.318309886183791;
// Coarser than kEpaxInversePi and used for FRACS alone; merging the two would change its results
// in the last digits. The same holds for the two values of ln 10.
constexpr double kFracsInversePi = 1.0 / 3.14159;
constexpr double kEpax215Ln10 = 2.30258509299;
constexpr double kLn10 = 2.302585092994046;

// |x|^u, 0 at x = 0 (the top of the charge distribution).
double AbsPower(double x, double u) { return x == 0 ? 0.0 : std::exp(u * std::log(std::fabs(x))); }

// Shift of the most probable charge from beta stability, with its reduction
// near the projectile (r = A / Ap); the heavy-side line above A = 71.35.
double ChargeShift(double A, double r, double heavySide, double nearProjectileSlope) {
  // For the EPAX line both branches give about 1.087 at A = 71.35, so the shift has no visible
  // step there.
  double delta = A > 71.35 ? heavySide : 0.00021353 * A * A;
  // With slope 25 the shift fades to zero at r = 1, since 25 * 0.2 * 0.2 = 1. A = 100 at r = 0.9
  // keeps 75 % of 1.96, which is 1.47.
  if (r > 0.8) delta *= 1.0 - nearProjectileSlope * (r - 0.8) * (r - 0.8);
  return delta;
}

// Memory of the projectile's N/Z: dp = Zp - Zbeta(Ap) times a factor that grows
// towards the projectile; protonRichSlope for proton-rich projectiles.
double MemoryTerm(double dp, double r, double protonRichSlope) {
  // On the neutron-rich side the factor reaches 0.4 + 0.6 = 1 at r = 1, so the full offset of the
  // projectile is kept there.
  const double m = dp > 0 ? std::exp(protonRichSlope * r - 10.25) : 0.4 * r * r + 0.6 * r * r * r * r;
  return dp * m;
}

// sigma_Z with the proton-rich side's exponential tail (EPAX 2.15, 3.1a, FRACS).
double ChargeDispersion(double A, double Z, double Zprob, double R, double Un, double Up,
                        double inversePi, double ln10) {
  // R must be positive, for this root and for the division in Zb.
  const double n = std::sqrt(R * inversePi);
  if (Zprob - Z > 0) return n * std::exp(-R * AbsPower(Zprob - Z, Un));
  const double x = 1.2 + 0.647 * std::pow(A / 2.0, 0.3);
  // Zb is where a Gaussian of parameter R falls by x decades per unit charge, and from there on
  // the tail keeps that slope. A = 100 gives x = 3.29, and R = 0.5 puts Zb 7.6 units above Zprob.
  // Both branches agree at Zb itself.
  const double Zb = Zprob + x * ln10 / (2.0 * R);
  if (Z > Zb) return n * std::exp(-R * AbsPower(Zprob - Zb, Up)) / std::pow(10.0, x * (Z - Zb));
  return n * std::exp(-R * AbsPower(Zprob - Z, Up));
}

// Correction of EPAX 3.1a and FRACS for very neutron-rich fragments of a
// neutron-rich projectile.
double NeutronRichFactor(double Ap, double Zp, double A, double Z) {
  const double dp = Zp - BetaStabilityZ(Ap);
  if (dp >= 0) return 1.0;
  const double t = dp + 2.4;
  const double dz = BetaStabilityZ(A) - Z;
  if (dz <= t) return 1.0;
  // For dp = -2 and dz = 1.6, t = 0.4 and e = -0.0023 * 2 * 8 = -0.037, a factor of 0.92. A
  // negative dz + t makes e positive, and the factor then stays 1, so the yield is never raised.
  const double e = -0.0023 * std::fabs(dp) * std::pow(dz + t, 3);
  return e < 0 ? std::pow(10.0, e) : 1.0;
}

double ExponentialYield(double S, double P, double Ap, double A) { return S * P * std::exp(-P * (Ap - A)); }

// Width parameter R of EPAX 3.1a before its near-projectile factor.
double Epax3Width(double dp) {
  const double c = dp < 0 ? 0.0412 : 0.124;
  // A larger R means a narrower charge distribution: dp = -2 gives 2.56, dp = 2 gives 3.56.
  return 2.78 * std::exp(c * dp);
}

}  // namespace

// Needs x > 0 because of the logarithm; x = 100 gives 100 / 2.314 = 43.2.
double BetaStabilityZ(double x) { return x / (1.98 + 0.0155 * std::exp(std::log(x) * 2.0 / 3.0)); }

double Epax100MostProbableZ(double Ap, double Zp, double A) {
  const double r = A / Ap;
  double delta = A >= 66 ? 0.02703 * A - 0.895 : 0.0002041 * A * A;
  // At r = 1 the bracket is 1 - 51 * 0.0196, practically zero, so the shift vanishes at the
  // projectile mass.
  if (r > 0.86) delta *= 1.0 - 51.0 * (r - 0.86) * (r - 0.86);
  const double dp = Zp - BetaStabilityZ(Ap);
  const double c1 = dp < 0 ? 0.4 : 0.0;
  return BetaStabilityZ(A) + (c1 * r * r + 0.6 * r * r * r * r) * dp + delta;
}

double Epax100WidthParameter(double Ap, double A) {
  const double r = A / Ap;
  double R = std::exp(-0.00677 * A + 0.778);
  if (r > 0.86) R *= 1.0 + 20.0 * (r - 0.86) * (r - 0.86);
  return R;
}

double Epax100MassYield(double Ap, double At, double A) {
  const double P = std::exp(-0.00757 * Ap - 2.584);
  const double S = 450.0 * (CubeRoot(Ap) + CubeRoot(At) - 2.38);
  return ExponentialYield(S, P, Ap, A);
}

double Epax100CrossSection(double Ap, double Zp, double At, double /*Zt*/, double A, double Z) {
  const double Zprob = Epax100MostProbableZ(Ap, Zp, A);
  const double R = Epax100WidthParameter(Ap, A);
  // This version has a plain power on each side, without the exponential tail of ChargeDispersion.
  const double U = Zprob >= Z ? 1.5 : 2.0;
  const double sigmaZ = std::sqrt(R * kEpaxInversePi) * std::exp(-R * AbsPower(Zprob - Z, U));
  return Epax100MassYield(Ap, At, A) * sigmaZ;
}

double Epax215CrossSection(double Ap, double Zp, double At, double /*Zt*/, double A, double Z,
                           int userModified) {
  // A default-constructed object holds the standard coefficients, so changing the defaults in the
  // struct changes the standard result too.
  const EpaxUserCoefficients standard;
  const EpaxUserCoefficients& c = userModified == 1 ? gEpaxUserCoefficients : standard;
  const double r = A / Ap;
  const double P = std::exp(-0.00757 * Ap - 2.584);
  double Y = ExponentialYield(270.0 * (CubeRoot(Ap) + CubeRoot(At) - 2.38), P, Ap, A);
  // Raises the yield close to the projectile, up to a factor of 3 at r = 1.
  if (r > 0.9) Y *= 1.0 + 200.0 * (r - 0.9) * (r - 0.9);

  const double dp = Zp - BetaStabilityZ(Ap);
  const double Zprob = BetaStabilityZ(A) + ChargeShift(A, r, 0.03047 * A - 1.087, 25.0) +
                       MemoryTerm(dp, r, 10.1) + 0.002 * A;

  double R = std::exp(-0.009816 * A + 0.885);
  if (r > 0.82) R *= 1.0 + 20.0 * Ap * std::pow(r - 0.82, 4);
  if (dp < 0) R *= 1.0 - 0.0833 * std::fabs(dp);
  // The neutron-rich reduction above turns negative once dp is below about -12. ChargeDispersion
  // needs a positive R, so the sign is dropped and a tiny minimum kept.
  if (R <= 0) R = std::fmax(-R, 1e-10);

  const double Up = c.Up0 + c.Up1 * A + c.Up2 * A * A;
  return ChargeDispersion(A, Z, Zprob, R, c.Un, Up, kEpaxInversePi, kEpax215Ln10) * Y * c.Norm;
}

double Epax31aCrossSection(double Ap, double Zp, double At, double /*Zt*/, double A, double Z) {
  const double r = A / Ap;
  const double P = std::exp(-0.01399 * Ap - 1.731);
  // The scale 0.27 is in barns, against 270 mb in EPAX 2.15; the factor 1000 in the return
  // converts it.
  double Y = ExponentialYield(0.27 * (CubeRoot(Ap) + CubeRoot(At) - 1.8), P, Ap, A);
  if (r > 0.75) Y *= std::exp(0.1 * Ap * (r - 0.75) * (r - 0.75));

  const double dp = Zp - BetaStabilityZ(Ap);
  const double Zprob = BetaStabilityZ(A) + ChargeShift(A, r, 0.03047 * A - 1.087, 25.0) +
                       MemoryTerm(dp, r, 10.25) + 0.002 * A;

  double R = Epax3Width(dp) * std::exp(-0.015 * A + 3.2e-5 * A * A);
  if (r > 0.85) R *= std::exp(30.0 * std::sqrt(Ap) * std::pow(r - 0.85, 3));

  const double sigmaZ = ChargeDispersion(A, Z, Zprob, R, 1.65, 2.1, kEpaxInversePi, kLn10);
  return NeutronRichFactor(Ap, Zp, A, Z) * sigmaZ * Y * 1000.0;
}

double FracsCrossSection(double Ap, double Zp, double At, double Zt, double A, double Z, double E) {
  const double r = A / Ap;
  const double cp = std::pow(Ap, 0.33333);
  const double ct = std::pow(At, 0.33333);
  // E must be positive. At 100 MeV/u L is zero and the logarithmic energy terms drop out of P and
  // S.
  const double L = std::log10(E / 100.0);
  const double P = 0.6 / (std::sqrt(Ap) * ct) + 2.0 / Ap + 15.0 / (E * At) + 5e-5 * At * L - 0.01;
  const double S = 0.272 * (cp + ct - 1.6 - 8.0 * (Ap - 2.0 * Zp) * Zt / (Ap * At) + 4e-5 * Ap * At * L);
  double Y = ExponentialYield(S, P, Ap, A);
  if (r > 0.95) Y *= 1.0 + 10.0 * Ap * (r - 0.95) * (r - 0.95);

  const double heavySide = -1.4 + 0.03447 * A + 3.5e-5 * A * A - 1.5e-7 * A * A * A;
  const double dp = Zp - BetaStabilityZ(Ap);
  const double Zprob = BetaStabilityZ(A) + ChargeShift(A, r, heavySide, 24.0) + MemoryTerm(dp, r, 10.25);

  double R = Epax3Width(dp) * std::exp(-0.015 * A + 3.2e-5 * A * A + (dp - 1.5) * (A / (4.9 * Ap) - 0.12));
  // The condition is also needed by pow, which has no real result for a negative base with the
  // exponent 3.2.
  if (r > 0.855) R *= std::exp(std::sqrt(Ap) * (29.0 - 11.0 * (dp - 1.5)) * std::pow(r - 0.855, 3.2));

  const double Un = 1.26 + 0.6 * r - 0.0006 * Ap;
  // Depends on R, so it has to follow the near-projectile correction.
  const double Up = 2.1 - 0.16 * std::log(R);
  const double sigmaZ = ChargeDispersion(A, Z, Zprob, R, Un, Up, kFracsInversePi, kLn10);
  return NeutronRichFactor(Ap, Zp, A, Z) * sigmaZ * Y * 1000.0;
}

}  // namespace zefa
