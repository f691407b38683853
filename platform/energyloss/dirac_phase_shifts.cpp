#include "platform/energyloss/dirac_phase_shifts.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/constants.h"

namespace zefa {

namespace {

using Complex = std::complex<double>;

constexpr double kHalfLnTwoPi = 0.91893853320467274;
constexpr double kNegligibleShift = 1e-10;
constexpr int kMaxShiftedWaves = 40;

// Kummer's function M(a, b, z) from its power series (|z| stays below about 10 here).
Complex Kummer(Complex a, double b, Complex z) {
  Complex term = 1.0;
  Complex sum = 1.0;
  const double settled = std::abs(z) + std::abs(a);
  for (int n = 0; n < 1000; ++n) {
    term *= (a + static_cast<double>(n)) / ((b + n) * (n + 1.0)) * z;
    sum += term;
    if (n > settled && std::abs(term) < 1e-17 * std::abs(sum)) break;
  }
  return sum;
}

// Solution of the Dirac-Coulomb radial equations (charge alpha z, G = r g, F = r f)
//   G' = -kappa G / r + (gamma + 1 + alpha z / r) F,
//   F' = kappa F / r - (gamma - 1 + alpha z / r) G
// that behaves as r^S at the origin: S = s is the regular, S = -s the irregular one. With
// y = alpha z gamma / k and exp(2i xi) = -(kappa - i y/gamma)/(S + i y) (M.E. Rose, Relativistic
// Electron Theory, 1961),
//   X = exp(i xi) (S + i y) exp(-ikr) (2kr)^S M(S + 1 + i y, 2S + 1, 2ikr),
//   G = sqrt(gamma + 1) Re X,  F = -sqrt(gamma - 1) Im X,
// and for large r, Re X -> amplitude cos(kr + y ln 2kr + phase).
struct CoulombSolution {
  double g;
  double f;
  double amplitude;
  double phase;
};

CoulombSolution DiracCoulomb(int kappa, double S, double alphaZ, double gamma, double k, double r) {
  const double y = alphaZ * gamma / k;
  const Complex sy(S, y);
  const double xi = 0.5 * std::arg(-Complex(kappa, -y / gamma) / sy);
  const Complex x = std::polar(1.0, xi) * sy * std::polar(std::pow(2.0 * k * r, S), -k * r) *
                    Kummer(sy + 1.0, 2.0 * S + 1.0, Complex(0.0, 2.0 * k * r));
  const Complex lnGamma = LogGamma(sy);
  return {std::sqrt(gamma + 1.0) * x.real(), -std::sqrt(gamma - 1.0) * x.imag(),
          std::tgamma(2.0 * S + 1.0) * std::exp(-0.5 * std::numbers::pi * y - lnGamma.real()),
          xi - lnGamma.imag() - 0.5 * std::numbers::pi * S};
}

// Regular solution (G, F) at the surface r = R of a uniformly charged sphere, up to a common
// factor. Inside, V = -alpha z (3 - r^2/R^2) / (2R); with G = sum a_n r^(n+m), F = sum b_n r^(n+m),
// m = |kappa|, the radial equations give
//   a_n (n + m + kappa) = P b_(n-1) - v2 b_(n-3),  b_n (n + m - kappa) = -Q a_(n-1) + v2 a_(n-3),
// P = gamma + 1 + v0, Q = gamma - 1 + v0, v0 = 3 alpha z / (2R), v2 = alpha z / (2 R^3).
// The series runs in c_n = a_n R^n, d_n = b_n R^n.
std::pair<double, double> InsideSolution(int kappa, double alphaZ, double gamma, double radius) {
  const int m = std::abs(kappa);
  const double v0 = 1.5 * alphaZ / radius;
  const double pr = (gamma + 1.0 + v0) * radius;
  const double qr = (gamma - 1.0 + v0) * radius;
  const double v2r3 = 0.5 * alphaZ;
  // c, d hold the last three coefficients, index 0 the newest.
  double c[3] = {kappa < 0 ? 1.0 : 0.0, 0.0, 0.0};
  double d[3] = {kappa < 0 ? 0.0 : 1.0, 0.0, 0.0};
  double g = c[0];
  double f = d[0];
  int quiet = 0;
  for (int n = 1; n < 1000 && quiet < 3; ++n) {
    const double cn = (pr * d[0] - v2r3 * d[2]) / (n + m + kappa);
    const double dn = (-qr * c[0] + v2r3 * c[2]) / (n + m - kappa);
    c[2] = c[1], c[1] = c[0], c[0] = cn;
    d[2] = d[1], d[1] = d[0], d[0] = dn;
    g += cn;
    f += dn;
    const bool small = std::abs(cn) + std::abs(dn) < 1e-17 * (std::abs(g) + std::abs(f));
    quiet = (n > pr && small) ? quiet + 1 : 0;
  }
  return {g, f};
}

// Change of the phase of partial wave kappa: the outside solution c1 X_s + c2 X_-s continues
// the inside one, so its far phase is arg(c1 A_s e^(i phase_s) + c2 A_-s e^(i phase_-s)).
double NuclearSizeShift(int kappa, double alphaZ, double gamma, double k, double radius) {
  const double s = std::sqrt(static_cast<double>(kappa) * kappa - alphaZ * alphaZ);
  const auto [gIn, fIn] = InsideSolution(kappa, alphaZ, gamma, radius);
  const CoulombSolution regular = DiracCoulomb(kappa, s, alphaZ, gamma, k, radius);
  const CoulombSolution irregular = DiracCoulomb(kappa, -s, alphaZ, gamma, k, radius);
  const double weight =
      -(regular.g * fIn - regular.f * gIn) / (irregular.g * fIn - irregular.f * gIn);
  const Complex mix = weight * irregular.amplitude / regular.amplitude *
                      std::polar(1.0, irregular.phase - regular.phase);
  return std::arg(1.0 + mix);
}

}  // namespace

Complex LogGamma(Complex z) {
  // Gamma(z) = Gamma(z + n) / (z (z + 1) ... (z + n - 1)), then Stirling's series at z + n >= 12.
  Complex product = 1.0;
  while (z.real() < 12.0) {
    product *= z;
    z += 1.0;
  }
  const Complex inv = 1.0 / z;
  const Complex inv2 = inv * inv;
  const Complex series =
      inv * (1.0 / 12.0 - inv2 * (1.0 / 360.0 - inv2 * (1.0 / 1260.0 - inv2 / 1680.0)));
  return (z - 0.5) * std::log(z) - z + kHalfLnTwoPi + series - std::log(product);
}

double CoulombPhaseShift(int kappa, double s, double argGamma, double eta, double gamma) {
  const int l = kappa > 0 ? kappa : -kappa - 1;
  const double twice = std::atan2(-eta / gamma, kappa) - std::atan2(-eta, s) - 2.0 * argGamma +
                       std::numbers::pi * (l - s);
  return 0.5 * twice;
}

double NuclearChargeRadius(double massNumber) {
  return kNuclearRadiusParameterFm * std::cbrt(massNumber) * kElectronMassMeV / kHbarC;
}

double NuclearSizeShifts::Of(int kappa) const {
  const std::vector<double>& side = kappa < 0 ? minus : plus;
  const std::size_t n = static_cast<std::size_t>(std::abs(kappa));
  return n < side.size() ? side[n] : 0.0;
}

NuclearSizeShifts NuclearSizePhaseShifts(double alphaZ, double betaGamma, double radius) {
  NuclearSizeShifts shifts;
  if (!(radius > 0.0)) return shifts;
  const double gamma = std::sqrt(1.0 + betaGamma * betaGamma);
  shifts.minus.push_back(0.0);
  shifts.plus.push_back(0.0);
  for (int n = 1; n <= kMaxShiftedWaves; ++n) {
    const double minus = NuclearSizeShift(-n, alphaZ, gamma, betaGamma, radius);
    const double plus = NuclearSizeShift(n, alphaZ, gamma, betaGamma, radius);
    if (n > betaGamma * radius && std::abs(minus) < kNegligibleShift &&
        std::abs(plus) < kNegligibleShift)
      break;
    shifts.minus.push_back(minus);
    shifts.plus.push_back(plus);
  }
  return shifts;
}

}  // namespace zefa
