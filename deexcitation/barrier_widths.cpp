#include "deexcitation/barrier_widths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/coulomb_functions.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kWidthCodeMass = 938.905;  // MeV per mass unit of the reduced mass
constexpr double kWidthCodeHbarC = 197.3286;  // MeV fm
constexpr double kWidthCodeE2 = 1.439976;     // MeV fm

double ReducedMass(const BarrierChannel& c) { return c.A1 * c.A2 / (c.A1 + c.A2); }
double ChannelRadius(const BarrierChannel& c) { return c.r0 * (std::cbrt(c.A1) + std::cbrt(c.A2)); }

// 2 W rho / (F^2 + G^2), at most 2 W when capped, divided through by the
// larger function so that neither square leaves the range of doubles; 0 for
// a width below the smallest normal double, where its digits are gone.
double ChannelWidth(double W, double rho, double F, double G, bool capped) {
  const double big = std::max(std::fabs(F), std::fabs(G));
  if (!(big > 0)) return capped ? 2 * W : HUGE_VAL;
  if (std::isinf(big)) return 0;
  const double f = F / big, g = G / big;
  double width = 2 * W * rho / big / big / (f * f + g * g);
  if (capped) width = std::min(width, 2 * W);
  return width < std::numeric_limits<double>::min() ? 0 : width;
}

// Whether the l = 0 penetrability can be a double: its WKB exponent
// -4 eta (arccos sqrt(x) - sqrt(x (1 - x))), x = rho / (2 eta), above the
// logarithm of the smallest double with room for the prefactor.
bool PenetrableWithinDoubles(double eta, double rho) {
  constexpr double kLowestExponent = -758;
  if (rho >= 2 * eta) return true;
  const double x = rho / (2 * eta);
  return -4 * eta * (std::acos(std::sqrt(x)) - std::sqrt(x * (1 - x))) > kLowestExponent;
}

}  // namespace

int BarrierWidthsCF(const BarrierChannel& channel) {
  if (!(channel.r0 > 0)) return -1;
  if (!(channel.Q > 0) || channel.lmax < 0) return -2;
  if (channel.lmax > kMostWidthOrbital) return kWidthsOrbitalTooHigh;
  const double Q = channel.Q;
  const double mu = ReducedMass(channel), R = ChannelRadius(channel);
  const double muc2 = mu * kWidthCodeMass;
  const double k = std::sqrt(2 * muc2 * Q) / kWidthCodeHbarC;
  const double beta = std::sqrt(2 * Q / muc2);
  const double eta = channel.Z1 * channel.Z2 * kWidthCodeE2 / (kWidthCodeHbarC * beta);
  const double rho = k * R;
  if (!std::isfinite(eta) || !(rho > 0)) return -2;
  const int n = channel.lmax + 1;
  if (!PenetrableWithinDoubles(eta, rho)) {
    gDecayWidths.assign(n, 0.0);
    return 0;
  }
  std::vector<double> F(n), G(n), Fp(n), Gp(n);
  const int status = CoulombFunctionsCF(rho, eta, 0, channel.lmax, F, G, Fp, Gp);
  if (status == kCoulombBeyondBound) return kWidthsBeyondBound;
  if (status != 0) return status;
  const double W = 58213.5 / (mu * 938 * R * R);
  gDecayWidths.assign(n, 0.0);
  for (int l = 0; l < n; ++l) gDecayWidths[l] = ChannelWidth(W, rho, F[l], G[l], true);
  return 0;
}

int BarrierWidthsSeries(const BarrierChannel& channel) {
  if (!(channel.Z1 > 0) || !(channel.Z2 > 0)) return -1;
  if (!(channel.r0 > 0) || !(channel.Q > 0) || channel.lmax < 0) return -2;
  if (!(channel.A1 > 0) || !(channel.A2 > 0)) return -3;
  if (channel.lmax > kMostWidthOrbital) return kWidthsOrbitalTooHigh;
  const double Q = channel.Q;
  const double mu = ReducedMass(channel), R = ChannelRadius(channel);
  const double eta = 0.15748 * channel.Z1 * channel.Z2 * std::sqrt(mu / Q);
  const double rho = 0.21874 * R * std::sqrt(mu * Q);
  const int n = channel.lmax + 1;
  if (!PenetrableWithinDoubles(eta, rho)) {
    gDecayWidths.assign(n, 0.0);
    return 1;
  }
  std::vector<double> F(n), Fp(n), G(n), Gp(n);
  if (CoulombFunctionsSeries(eta, rho, channel.lmax, {F, Fp, G, Gp}, 1) != 0) return kWidthsBeyondBound;
  gDecayWidths.assign(n, 0.0);
  const double W = 38809 / (mu * 938 * R * R);
  for (int l = 0; l < n; ++l) gDecayWidths[l] = ChannelWidth(W, rho, F[l], G[l], false);
  return 1;
}

namespace {

int WidthsByCode(int code, const BarrierChannel& channel) {
  return code == 0 ? BarrierWidthsCF(channel) : BarrierWidthsSeries(channel);
}

}  // namespace

int ProtonDecayWidths(const BarrierChannel& channel) {
  return WidthsByCode(gOptions ? gOptions->ProtonDecayCode : 1, channel);
}

int ClusterDecayWidths(const BarrierChannel& channel) {
  return WidthsByCode(gOptions ? gOptions->ClusterEmissionCode : 1, channel);
}

bool BarrierWidthsAccepted(int code, int status) { return status == (code == 0 ? 0 : 1); }

}  // namespace zefa
