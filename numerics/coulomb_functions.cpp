#include "numerics/coulomb_functions.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace zefa {

namespace {

constexpr double kCoulombAccuracy = 1e-14;
constexpr int kCoulombMaxTerms = 20000;
constexpr double kSmallestRho = 1e-7;  // the square root of the accuracy
constexpr double kRecurrenceScale = 1e-30;
constexpr double kRescaleAbove = 1e250;
// Inside the turning point the second fraction's imaginary part is 1/(F^2 +
// G^2); above this G it has lost too many digits against the real part.
constexpr double kCarryAboveG = 100;
// The most Taylor steps a solution is carried by: far more than any barrier
// of a nucleus asks, few enough to end at once.
constexpr double kMostCarrySteps = 100000;

// The coefficients of the recurrences in l (Abramowitz-Stegun 14.2.1-14.2.2):
// u'_L = R_L u_(L-1) - S_L u_L and u'_L = S_(L+1) u_L - R_(L+1) u_(L+1), L >= 1.
double RecurrenceS(double L, double eta, double rho) { return L / rho + eta / L; }
double RecurrenceR(double L, double eta) { return std::sqrt(1 + eta * eta / (L * L)); }

// One step up in l of a solution and its derivative.
void StepUpInL(double L, double eta, double rho, double& u, double& up) {
  const double s = RecurrenceS(L + 1, eta, rho), r = RecurrenceR(L + 1, eta);
  const double next = (s * u - up) / r;
  up = r * u - s * next;
  u = next;
}

struct FirstFraction {
  double f = 0;     // F'_L / F_L
  double sign = 1;  // of F_L, F being positive for large L
  bool converged = false;
};

// f = b0 + a1/(b1 + a2/(b2 + ...)) with b0 = S_(L+1), a_k = -R_(L+k)^2,
// b_k = S_(L+k) + S_(L+k+1), summed by Steed's algorithm; the signs of its
// denominators count the sign changes of F_l above L.
FirstFraction CoulombFirstFraction(double rho, double eta, double L) {
  FirstFraction out;
  out.f = RecurrenceS(L + 1, eta, rho);
  double d = 0, delta = 0;
  int nearZero = 0;
  for (int k = 1; k <= kCoulombMaxTerms; ++k) {
    const double a = -(1 + eta * eta / ((L + k) * (L + k)));
    const double b = RecurrenceS(L + k, eta, rho) + RecurrenceS(L + k + 1, eta, rho);
    double denominator = k == 1 ? b : b + a * d;
    if (std::fabs(denominator) < 1e-30) {
      if (++nearZero == 2) return out;
      denominator = std::copysign(1e-30, denominator);
    }
    d = 1 / denominator;
    if (d < 0) out.sign = -out.sign;
    delta = k == 1 ? a * d : (b * d - 1) * delta;
    out.f += delta;
    if (std::fabs(delta) < kCoulombAccuracy * std::fabs(out.f)) {
      out.converged = true;
      return out;
    }
  }
  return out;
}

struct SecondFraction {
  double p = 0, q = 0;  // (G' + iF') / (G + iF)
  bool converged = false;
};

// p + iq = i(1 - eta/rho) + (i/rho) a1/(b1 + a2/(b2 + ...)), a_k = (a + k - 1)
// (c + k - 1) with a = L + 1 + i eta, c = -L + i eta, b_k = 2(rho - eta + k i),
// summed by the modified Lentz algorithm.
SecondFraction CoulombSecondFraction(double rho, double eta, double L) {
  using C = std::complex<double>;
  constexpr double tiny = 1e-300;
  const C a(L + 1, eta), c(-L, eta);
  C value(tiny, 0), lentzC = value, lentzD(0, 0);
  SecondFraction out;
  for (int k = 1; k <= kCoulombMaxTerms; ++k) {
    const C ak = (a + double(k - 1)) * (c + double(k - 1));
    const C bk(2 * (rho - eta), 2.0 * k);
    lentzD = bk + ak * lentzD;
    if (std::abs(lentzD) < tiny) lentzD = tiny;
    lentzC = bk + ak / lentzC;
    if (std::abs(lentzC) < tiny) lentzC = tiny;
    lentzD = 1.0 / lentzD;
    const C delta = lentzC * lentzD;
    value *= delta;
    if (std::abs(delta - 1.0) < kCoulombAccuracy) {
      const C pq = C(0, 1 - eta / rho) + C(0, 1 / rho) * value;
      out = {pq.real(), pq.imag(), true};
      return out;
    }
  }
  return out;
}

// The JWKB estimate of G_L inside the turning point (0 where it has none).
double JwkbIrregular(double rho, double eta, double L) {
  const double gh2 = rho * (2 * eta - rho);
  const double ll1 = std::max(L * L + L, 0.0);
  if (gh2 + ll1 <= 0) return 0;
  const double hll = ll1 + 6.0 / 35.0;
  const double hl = std::sqrt(hll);
  const double sl = eta / hl + hl / rho;
  const double rl2 = 1 + eta * eta / hll;
  const double gh = std::sqrt(gh2 + hll) / rho;
  double phi = rho * gh - 0.5 * (hl * std::log((gh + sl) * (gh + sl) / rl2) - std::log(gh));
  if (eta != 0) phi -= eta * std::atan2(rho * gh, rho - eta);
  return std::exp(-phi);
}

// Carries u and u' of the l = 0 Coulomb equation x u'' = (2 eta - x) u from
// x0 to x1 by Taylor steps no longer than 1 nor than half the distance to
// the origin; each series is summed until its terms change neither value.
// False, leaving u and u' alone, when that takes more than kMostCarrySteps.
bool CarryCoulombSolution(double eta, double x0, double x1, double& u, double& up) {
  const double span = x1 - x0;
  if (span == 0) return true;
  const double stepCount = std::max(std::floor(std::fabs(span)) + 1, std::ceil(std::fabs(span) / (0.5 * std::min(x0, x1))));
  if (!(stepCount > 0 && stepCount <= kMostCarrySteps)) return false;
  const int steps = static_cast<int>(stepCount);
  const double h = span / steps;
  double x = x0;
  for (int s = 0; s < steps; ++s, x = x0 + s * h) {
    // c_k = a_k h^k of u(x + h) = sum a_k h^k.
    double cPrev = 0, c0 = u, c1 = up * h;
    double value = c0 + c1, slope = c1 / h;
    int quiet = 0;
    for (int k = 0; k < 2000 && quiet < 2; ++k) {
      const double c2 = ((2 * eta - x) * c0 * h * h - cPrev * h * h * h - k * (k + 1.0) * c1 * h) /
                        (x * (k + 1.0) * (k + 2.0));
      const double nextValue = value + c2, nextSlope = slope + (k + 2) * c2 / h;
      quiet = nextValue == value && nextSlope == slope ? quiet + 1 : 0;
      value = nextValue;
      slope = nextSlope;
      cPrev = c0;
      c0 = c1;
      c1 = c2;
    }
    u = value;
    up = slope;
  }
  return true;
}

// F, G and G' at L from F'/F, its sign and the second fraction at rho.
int NormalizedBySecondFraction(double rho, double eta, double L, double f, double sign, double& F, double& G,
                               double& Gp) {
  const SecondFraction pq = CoulombSecondFraction(rho, eta, L);
  if (!pq.converged) return 2;
  if (pq.q <= 1e-10 * std::fabs(pq.p)) return 3;
  const double gamma = (f - pq.p) / pq.q;
  F = sign / std::sqrt(pq.q * (1 + gamma * gamma));
  G = gamma * F;
  Gp = (pq.p * gamma - pq.q) * F;
  return 0;
}

// G_0 and G'_0 at max(rho, 2 eta), where both fractions keep their digits,
// carried in to rho and recurred up to L.
int IrregularFromTurningPoint(double rho, double eta, int L, double& G, double& Gp) {
  const double outside = std::max(rho, 2 * eta);
  const FirstFraction first = CoulombFirstFraction(outside, eta, 0);
  if (!first.converged) return 1;
  double F = 0;
  const int status = NormalizedBySecondFraction(outside, eta, 0, first.f, first.sign, F, G, Gp);
  if (status != 0) return status;
  if (!CarryCoulombSolution(eta, outside, rho, G, Gp)) return kCoulombBeyondBound;
  for (int l = 0; l < L; ++l) StepUpInL(l, eta, rho, G, Gp);
  return 0;
}

}  // namespace

int CoulombFunctionsCF(double rho, double eta, int lmin, int lmax, std::span<double> F, std::span<double> G,
                       std::span<double> Fp, std::span<double> Gp, CoulombOutput output) {
  if (!(rho > kSmallestRho) || !std::isfinite(rho) || !std::isfinite(eta)) return -1;
  if (lmin <= -1 || lmax < lmin) return -2;
  const std::size_t count = lmax - lmin + 1;
  if (F.size() < count || (output != kCoulombRegular && G.size() < count) ||
      (output == kCoulombAll && (Fp.size() < count || Gp.size() < count)))
    return -2;

  const FirstFraction top = CoulombFirstFraction(rho, eta, lmax);
  if (!top.converged) return 1;
  // The regular function recurred downward, scaled.
  std::vector<double> f(count), fp(count);
  f[count - 1] = top.sign * kRecurrenceScale;
  fp[count - 1] = top.f * f[count - 1];
  for (int L = lmax; L > lmin; --L) {
    const std::size_t i = L - lmin;
    const double s = RecurrenceS(L, eta, rho), r = RecurrenceR(L, eta);
    f[i - 1] = (s * f[i] + fp[i]) / r;
    fp[i - 1] = s * f[i - 1] - r * f[i];
    if (std::fabs(f[i - 1]) > kRescaleAbove)
      for (std::size_t j = i - 1; j < count; ++j) {
        f[j] /= kRescaleAbove;
        fp[j] /= kRescaleAbove;
      }
  }

  const double fAtMin = fp[0] / f[0];
  double F0 = 0, G0 = 0, Gp0 = 0;
  const bool inside = rho * (rho - 2 * eta) < lmin * (lmin + 1.0);
  if (inside && JwkbIrregular(rho, eta, lmin) > kCarryAboveG) {
    const int status = IrregularFromTurningPoint(rho, eta, lmin, G0, Gp0);
    if (status != 0) return status;
    F0 = 1 / (fAtMin * G0 - Gp0);  // the Wronskian F'G - FG' = 1
  } else {
    const int status = NormalizedBySecondFraction(rho, eta, lmin, fAtMin, f[0] < 0 ? -1 : 1, F0, G0, Gp0);
    if (status != 0) return status;
  }

  // Deep under a high barrier G leaves the range of doubles: F is 0 there.
  if (!std::isfinite(G0) || !std::isfinite(Gp0)) {
    const double sign = G0 < 0 ? -1 : 1;
    G0 = sign * HUGE_VAL;
    Gp0 = -G0;
    F0 = 0;
  }
  const double scale = F0 / f[0];
  for (std::size_t i = 0; i < count; ++i) {
    F[i] = f[i] * scale;
    if (output == kCoulombAll) Fp[i] = fp[i] * scale;
  }
  if (output == kCoulombRegular) return 0;
  double g = G0, gp = Gp0;
  for (std::size_t i = 0; i < count; ++i) {
    G[i] = g;
    if (output == kCoulombAll) Gp[i] = gp;
    if (i + 1 < count && std::isfinite(g)) StepUpInL(lmin + static_cast<double>(i), eta, rho, g, gp);
  }
  return 0;
}

int CoulombFunctionsSeries(double eta, double rho, int lmax, const CoulombTable& table, int conversion) {
  if (!(rho > 0) || !std::isfinite(rho) || !std::isfinite(eta) || lmax < 0) return -1;
  // C0 = sqrt(2 pi eta / (exp(2 pi eta) - 1)), written so that exp(2 pi eta)
  // never leaves the range of doubles.
  const double twoPiEta = 2 * std::numbers::pi * eta;
  const double c0 = eta > 0 ? std::sqrt(-twoPiEta / std::expm1(-twoPiEta)) * std::exp(-0.5 * twoPiEta) : 1;

  // F_0 by its power series at min(rho, 20), carried outward beyond.
  const double x = std::min(rho, 20.0);
  double bPrev = 0, b = 1, sum = 1, slopeSum = 1;
  for (int k = 2, quiet = 0; quiet < 2; ++k) {
    if (k > kCoulombMaxTerms) return kCoulombBeyondBound;
    const double next = x * (2 * eta * b - x * bPrev) / (k * (k - 1.0));
    const double nextSum = sum + next, nextSlope = slopeSum + k * next;
    quiet = nextSum == sum && nextSlope == slopeSum ? quiet + 1 : 0;
    sum = nextSum;
    slopeSum = nextSlope;
    bPrev = b;
    b = next;
  }
  double F0 = c0 * x * sum, Fp0 = c0 * slopeSum;
  if (!CarryCoulombSolution(eta, x, rho, F0, Fp0)) return kCoulombBeyondBound;

  // G_0 at rho.
  double G0 = 0, Gp0 = 0;
  if (eta == 0) {
    G0 = Fp0;
    Gp0 = -F0;
  } else if (eta > 4) {
    const double t = 1 / (eta * eta);
    const double e16 = std::pow(eta, 1.0 / 6.0);
    G0 = 1.223404 * e16 *
         (1 - 0.0088888889 * t - 0.00091089581 * t * t +
          (0.049595702 + 0.0024551992 * t + 0.00025346841 * t * t) / std::pow(eta, 4.0 / 3.0));
    Gp0 = 0.70788177 / e16 *
          ((0.17282604 + 0.0035812149 * t + 0.00090739664 * t * t) / std::pow(eta, 2.0 / 3.0) -
           (1 + 0.00031746032 * t + 0.00031178247 * t * t));
    if (!CarryCoulombSolution(eta, 2 * eta, rho, G0, Gp0)) return kCoulombBeyondBound;
  } else {
    double f = 0, fp = 0;
    if (CoulombFunctionsCF(rho, eta, 0, 0, {&f, 1}, {&G0, 1}, {&fp, 1}, {&Gp0, 1}) == kCoulombBeyondBound)
      return kCoulombBeyondBound;
  }

  // Regular functions downward (Miller) from far enough above lmax and the
  // turning point near rho that F there is negligible, scaled to F_0.
  const int top = std::max(lmax, static_cast<int>(rho + 1)) + 10 + static_cast<int>(rho / 2);
  std::vector<double> regular(top + 2, 0.0);
  regular[top] = 1;
  for (int L = top; L >= 1; --L) {
    regular[L - 1] = ((RecurrenceS(L, eta, rho) + RecurrenceS(L + 1, eta, rho)) * regular[L] -
                      RecurrenceR(L + 1, eta) * regular[L + 1]) /
                     RecurrenceR(L, eta);
    if (std::fabs(regular[L - 1]) > kRescaleAbove)
      for (int j = L - 1; j <= top; ++j) regular[j] /= kRescaleAbove;
  }
  // Scaled by F_0 or, nearer a node of F_0, by F'_0.
  const double regularSlope0 = RecurrenceS(1, eta, rho) * regular[0] - RecurrenceR(1, eta) * regular[1];
  const double scale = std::fabs(F0) >= std::fabs(Fp0) ? F0 / regular[0] : Fp0 / regularSlope0;
  double g = G0, gp = Gp0;
  for (int l = 0; l <= lmax; ++l) {
    const double Fl = regular[l] * scale;
    table.F[l] = Fl;
    table.Fp[l] = RecurrenceS(l + 1, eta, rho) * Fl - RecurrenceR(l + 1, eta) * regular[l + 1] * scale;
    table.G[l] = g;
    table.Gp[l] = gp;
    StepUpInL(l, eta, rho, g, gp);
  }
  if (conversion == 1) return 0;
  for (int l = 0; l <= lmax; ++l) {
    const double F = table.F[l], G = table.G[l];
    // Divided through by the larger function, so that no square overflows;
    // beyond the range of doubles the penetrability is 0.
    const double big = std::max(std::fabs(F), std::fabs(G));
    const double f = F / big, g = G / big, modulus = f * f + g * g;
    const bool beyond = std::isinf(big);
    table.F[l] = beyond ? 0 : rho / big / big / modulus;
    table.Fp[l] = beyond ? 0 : rho * (f * table.Fp[l] + g * table.Gp[l]) / big / modulus;
    double phase = std::atan(F / G) * 57.2957795130823;
    if (phase < 0) phase += 180;
    table.G[l] = phase;
  }
  return 0;
}

}  // namespace zefa
