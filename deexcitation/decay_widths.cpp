/*
 * Turns a nucleus and an excitation energy into partial decay widths and branching ratios. Setup
 * runs first, from the constructors, and stores thresholds, barriers, residual masses and width
 * factors; Widths then combines them with level densities and overwrites the width and branching
 * arrays on every call. Barriers and the Kramers reduction are fixed at Setup, so a later change
 * of the tunnelling or dissipation options needs a new Setup, whereas the channel switches are
 * read again at each Widths call. Widths are divided by the parent's level density, which is why
 * the helper integrals carry none of it.
 */
#include "deexcitation/decay_widths.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/level_density.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/nuclear_properties.h"
#include "foundation/numeric_helpers.h"
#include "numerics/distribution.h"
#include "foundation/coulomb_barriers.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Property codes of the particle thresholds of channels 0..7; the alpha
// threshold is the negated decay energy.
constexpr std::array<int, 8> kThresholdCodes = {kSn, kS2n, kSp, kS2p, kQAlpha, kSd, kSt, kS3He};
// The absent marker -777 after the sign change of the alpha threshold; Setup must test for both
// signs, or a missing alpha value would pass as a real threshold.
constexpr double kNoValue = 777.0;
constexpr double kWeisskopfConstant = 1.839328861e-5;
constexpr double kGammaWidthConstant = 7.80635414114359e-07;
constexpr std::array<double, 8> kSpinFactors = {2, 2, 2, 2, 1, 2, 2, 2};

// Dostrovsky's constants over the daughter's Z: c of the inverse cross
// sections and k, the penetration factor of the alpha barrier (his proton k
// is not used).
struct DostrovskyRow {
  double Z, cProton, cAlpha, kAlpha;
};
constexpr std::array<DostrovskyRow, 5> kDostrovsky = {{
    {10, 0.50, 0.10, 0.68},
    {20, 0.28, 0.10, 0.82},
    {30, 0.20, 0.10, 0.91},
    {50, 0.15, 0.08, 0.97},
    {70, 0.10, 0.06, 0.98},
}};
constexpr double kDostrovskyRadius = 1.5;  // fm

// Linear in Z between the two rows around it, extrapolated outside 10..70.
double DostrovskyConstant(double Zd, double DostrovskyRow::*column) {
  // Picks the lower row of the pair. Zd = 25 gives i = 1, the rows 20 and 30, and a proton c of
  // 0.24; Zd = 90 stays on the last pair and continues its slope, giving kAlpha 0.99.
  size_t i = Zd <= 20 ? 0 : Zd <= 30 ? 1 : Zd <= 50 ? 2 : 3;
  const DostrovskyRow& a = kDostrovsky[i];
  const DostrovskyRow& b = kDostrovsky[i + 1];
  return InterpolateLinear(a.Z, a.*column, b.Z, b.*column, Zd);
}

double DostrovskyC(double Zd, bool alpha) {
  return DostrovskyConstant(Zd, alpha ? &DostrovskyRow::cAlpha : &DostrovskyRow::cProton);
}

// The barrier a charged particle is emitted over: without tunnelling the plain
// Coulomb barrier. With tunnelling (switched on, and always in the AUTO mode)
// singly charged particles meet the evaporation barrier with its extra
// distance. Particles of charge 2 are three to four times heavier and tunnel
// far less: they meet Dostrovsky's alpha barrier k V, V the Coulomb energy at
// 1.5 (A1^1/3 + A2^1/3) fm, which lies within 5 % of the Bass fusion barrier
// from Z 20 to 92 (the extra distance would put the alpha barrier on thorium
// at 16 MeV against 22 MeV).
double ChargedParticleEmissionBarrier(const Celement& particle, const Celement& daughter) {
  const EvaporationSettings& evaporation = gEvaporationSettings;
  if (evaporation.Tunnelling == 0 && evaporation.Mode_manual != 0) return CoulombBarrier(particle, daughter);
  if (particle.GetZ() == 1) return EvaporationCoulombBarrier(particle, daughter, -1);
  const double Zd = daughter.GetZAsDouble();
  const double radii = CubeRoot(particle.GetAAsDouble()) + CubeRoot(daughter.GetAAsDouble());
  // For an alpha on a daughter with Z 90 and A 228 the radii sum is 7.70, so V is about 1.44 * 180
  // / 11.5 = 22.4 MeV and the barrier about 22.2 MeV.
  return DostrovskyConstant(Zd, &DostrovskyRow::kAlpha) * kCoulombE2 * particle.GetZAsDouble() * Zd /
         (kDostrovskyRadius * radii);
}

bool ChannelOn(int k) { return gEvaporationChannels[k] != 0; }

}  // namespace

// The base class already holds the nucleus here, so Setup gets reset = false and does not use its
// Z and N arguments.
SCelement::SCelement(int Z, int N, int L) : Celement(Z, N) { Setup(Z, N, L, false); }

SCelement::SCelement(const Celement& nucleus, int L) : Celement(nucleus) {
  Setup(nucleus.GetZ(), nucleus.GetN(), L, false);
}

void SCelement::Setup(int Z, int N, int L, bool reset) {
  if (reset) Set(Z, N, Z);
  L_ = L;
  // Z and N packed into one number, 92146 for Z 92 and N 146; distinct as long as N stays below
  // 1000.
  key_ = GetZ() * 1000 + GetN();
  for (size_t k = 0; k < kThresholdCodes.size(); ++k) {
    const double value = NuclearProperty(*this, kThresholdCodes[k]);
    S_[k] = kThresholdCodes[k] == kQAlpha ? -value : value;
  }
  S_[kChannelFission] = FissionBarrierOf(*this, L, -1.0, -1, false);
  S_[kChannelBreakup] = S_[kChannelGamma] = 0;
  // Kept apart because Widths sets the 1n threshold to 0 for a moment and restores it from this
  // copy.
  sn_ = S_[kChannel1n];
  sp_ = S_[kChannel1p];

  if (ChannelOn(kChannelBreakup)) {
    // These floors are written into the shared options, not into the nucleus. Widths divides by
    // the diffuseness, so a zero there would spoil the Fermi argument.
    gOptions->BreakupDiffuseness = std::max(gOptions->BreakupDiffuseness, 0.001);
    for (double& t : gOptions->BreakupTemperature) t = std::max(t, 0.01);
  }

  // 1e50 stands for "no such channel"; Widths compares lowestSeparation_ with it to see whether a
  // particle channel exists.
  thresholdWithFission_ = particleThreshold_ = lowestSeparation_ = 1e50;
  const double A = GetAAsDouble();
  for (int k = 0; k < kDecayChannelCount; ++k) {
    const auto [dZ, dN] = kChannelNucleons[k];
    B_[k] = 0;
    factor_[k] = 1;
    M_[k] = 0;
    // A channel skipped here keeps M_ = 0, the mark by which the width code knows it is closed.
    // The daughter must keep at least one proton but may have no neutrons.
    if (S_[k] == kAbsentValue || S_[k] == kNoValue || GetZ() - dZ < 1 || GetN() - dN < 0) continue;
    if (k == kChannelFission) {
      M_[k] = A * kAtomicMassUnitMeV;
      thresholdWithFission_ = std::min(thresholdWithFission_, S_[k]);
    } else if (k == kChannelBreakup || k == kChannelGamma) {
      M_[k] = A * kAtomicMassUnitMeV;
    } else {
      if (dZ >= 1) {
        const Celement particle(dZ, dN);
        const Celement daughter(GetZ() - dZ, std::max(GetN() - dN, 0));
        B_[k] = ChargedParticleEmissionBarrier(particle, daughter);
      }
      M_[k] = std::max(A - dZ - dN, 0.0) * kAtomicMassUnitMeV;
      // The particle threshold includes the barrier, the lowest separation energy does not: with 7
      // MeV for a neutron and 5 + 6 MeV for a proton they become 7 and 5. Channels that are
      // switched off count in these minima too.
      particleThreshold_ = std::min(particleThreshold_, S_[k] + B_[k]);
      lowestSeparation_ = std::min(lowestSeparation_, S_[k]);
      thresholdWithFission_ = std::min(thresholdWithFission_, S_[k] + B_[k]);
    }
  }
  // Needs the masses filled above. A single nucleon is left out because (A - 1)^(-1/3) has no
  // finite value for it.
  if (GetA() >= 2) SetEmissionFactors();
}

void SCelement::SetEmissionFactors() {
  const double A = GetAAsDouble();
  const double g = std::pow(A - 1, -1.0 / 3.0);
  // Neutron inverse cross section: at A = 126, g is 0.2 and alpha 1.2, and the 2n channel takes
  // the mean of alpha and 1, here 1.1.
  const double alpha = 0.76 + 2.2 * g;
  std::array<double, 8> f = {alpha, (alpha + 1) / 2};
  for (int k = kChannel1p; k <= kChannel3He; ++k) {
    if (M_[k] <= 0) continue;
    const auto [dZ, dN] = kChannelNucleons[k];
    double c = DostrovskyC(GetZ() - dZ, dZ == 2);
    // Scales c by the particle: the proton keeps c, the deuteron gets c/2 and the triton c/3; for
    // charge 2 the alpha keeps c, 3He gets 4c/3 and 2p gets 2c.
    c = dZ == 1 ? c / (1 + dN) : 4 * c / (2 + dN);
    f[k] = 1 + c;
  }
  // Break-up ends with factor 0, since Widths derives its width from the other channels. Fission
  // is zeroed here as well and gets its own factor after the loop.
  for (int k = 0; k <= kChannelBreakup; ++k) {
    factor_[k] = 0;
    if (k >= kChannelFission || M_[k] <= 0) continue;
    const auto [dZ, dN] = kChannelNucleons[k];
    factor_[k] = kSpinFactors[k] * (dZ + dN) * kAtomicMassUnitMeV * f[k] * kWeisskopfConstant *
                 std::pow(A - dZ - dN, 2.0 / 3.0);
  }
  factor_[kChannelFission] = kInverseTwoPi;
  if (gOptions->DissipationKramers != 0) factor_[kChannelFission] *= KramersFactor();
}

long double SCelement::ParticleAndFissionWidths(double E, int mode, double rho) {
  long double total = 0;
  for (int k = 0; k <= kChannelBreakup; ++k) {
    width_[k] = 0;
    available_[k] = daughterEnergy_[k] = E - S_[k] - B_[k];
    const double U = available_[k];
    // The M_ test is essential: an absent threshold of -777 would otherwise give a large positive
    // U and open the channel. The energies stored above stay filled even for closed channels.
    if (U <= 0 || E <= 0 || k == kChannelBreakup || (k == kChannelFission && mode == kWidthsWithoutFission) ||
        !ChannelOn(k) || M_[k] <= 0)
      continue;
    long double integral;
    if (k == kChannelFission) {
      integral = EmissionWidthIntegral(*this, U, true);
    } else {
      const auto [dZ, dN] = kChannelNucleons[k];
      const Celement daughter(GetZ() - dZ, GetN() - dN);
      daughterEnergy_[k] = ResidualThermalEnergy(daughter, U);
      if (daughterEnergy_[k] <= 0) continue;
      integral = EmissionWidthIntegral(daughter, daughterEnergy_[k], false);
    }
    width_[k] = std::max(integral * factor_[k] / rho, 0.0L);
    total += width_[k];
  }
  return total;
}

long double SCelement::Widths(double Ein, int mode, bool withBreakup) {
  // Caps the energy at the one belonging to a temperature of 20 MeV; above it the results no
  // longer change with Ein.
  const double E = std::min(Ein, ExcitationFromTemperature(*this, 20.0, false));
  // A nucleus without open particle channels takes its gamma spectrum at E.
  const double gammaEnergy = lowestSeparation_ < 1e50 ? std::max(E, lowestSeparation_) : E;
  long double gamma = 0;
  // Mode 1 computes gamma even when its channel is switched off, mode 2 respects the switch, and
  // mode 0 has no gamma width.
  if (mode == kWidthsFullGamma) gamma = GammaWidth(gammaEnergy, false);
  if (mode == kWidthsGammaBelowThreshold && ChannelOn(kChannelGamma)) gamma = GammaWidth(gammaEnergy, true);
  // Below the lowest threshold the density is taken at that threshold, and the floor keeps the
  // divisions by rho finite.
  const double rho = std::max(static_cast<double>(LevelDensity(*this, std::max(E, thresholdWithFission_), false)), 1e-10);
  if (gamma > 0) gamma /= rho;
  width_[kChannelGamma] = gamma;

  long double total = gamma + ParticleAndFissionWidths(E, mode, rho);
  // Handles a 2n threshold lying below the 1n one while 2n is off: with Sn = 3, S2n = 2 and E =
  // 2.5 nothing opened, so the second pass runs with Sn = 0 and U = 2.5. The threshold must be
  // restored, as later calls use it.
  if (total == 0 && E < sn_ && E > S_[kChannel2n] && S_[kChannel2n] > 0 && !ChannelOn(kChannel2n)) {
    // The neutron leaves through the 1n channel.
    S_[kChannel1n] = 0;
    total = gamma + ParticleAndFissionWidths(E, mode, rho);
    S_[kChannel1n] = sn_;
  }

  const double temperature = NuclearTemperature(*this, E, false);
  long double& fission = width_[kChannelFission];
  const long double rest = total - fission;
  if (gOptions->DissipationStepFunction != 0 && ChannelOn(kChannelFission) && fission > 0 && rest > 0 &&
      S_[kChannelFission] > 0.1) {
    // Lifetime against all channels but fission. If the fission delay equals it, the fission width
    // drops to 1/e, about 0.37; total is then rebuilt from the reduced width.
    const long double tau = kHbarMeVs / rest;
    fission *= std::exp(-FissionTransientTime(S_[kChannelFission], temperature) / tau);
    total = fission + rest;
  }

  const long double result = total;
  // With nothing open, gamma gets a dummy width of 1, so its branching becomes 1 and the division
  // below is defined; the returned result remains 0.
  if (total == 0) width_[kChannelGamma] = total = 1;
  if (withBreakup && ChannelOn(kChannelBreakup) && result > 0) {
    const double F = FermiFunction((temperature - BreakupTemperature(GetAAsDouble())) / gOptions->BreakupDiffuseness);
    if (F < 0.999999) {
      // Chosen so that break-up takes the share 1 - F of the new total: F = 0.8 and total 4 give a
      // width of 1 out of 5.
      width_[kChannelBreakup] = (1 - F) * total / std::max(F, 1e-100);
      total += width_[kChannelBreakup];
    }
  }
  for (int k = 0; k < kDecayChannelCount; ++k) {
    const double ratio = static_cast<double>(width_[k] / total);
    branching_[k] = ratio < 1e-20 ? 0 : ratio;
  }
  return result;
}

long double SCelement::GammaWidth(double E, bool belowThreshold) const {
  const int intervals = 4 * gEvaporationSettings.NPevaporation;
  // The ends are pulled in by 1e-8 to keep off e = 0 and zero final energy. The interval count is
  // a multiple of 4, hence even, as Simpson's rule requires.
  distribution work(1e-8, E - 1e-8, intervals, "mev", "integral");
  const double A = GetAAsDouble();
  for (int i = 0; i <= intervals; ++i) {
    const double e = work.GetX(i);
    if (E - e <= 0 || e == 0) continue;
    work.SetValue(i, static_cast<double>(LevelDensity(*this, E - e, false)) * GiantDipoleStrength(A, e) * e * e);
  }
  // A photon of energy e leaves E - e, so ending below the threshold means e > E - threshold:
  // above 3 MeV for E = 10 and threshold 7.
  const double integral =
      belowThreshold ? work.IntegralBetween(E - LowestThreshold(true), 1e10, false) : work.IntegralSimpson();
  return kGammaWidthConstant * integral;
}

long double EmissionWidthIntegral(const Celement& daughter, double U, bool fission) {
  const double T = NuclearTemperature(daughter, U, fission);
  const long double rho = LevelDensity(daughter, U, fission);
  // Integral of an exponentially falling density from 0 to U; for U = 2T the bracket is 0.865. The
  // floor on T protects only the exponent.
  if (fission) return rho * T * (1 - std::exp(-U / std::max(T, 0.001)));
  return rho * T * T;
}

double GiantDipoleStrength(double A, double e) {
  if (e <= 0) return 0.0;
  const double EG = 40.3 * std::pow(A, -0.2);
  const double GG = 0.3 * EG;
  const double d = e * e - EG * EG;
  return 2.5 * A / (1 + d * d / (GG * GG * e * e));
}

double BreakupTemperature(double A) {
  const auto& t = gOptions->BreakupTemperature;
  return std::max(InterpolateParabola(50, t[0], 150, t[1], 250, t[2], A), 2.0);
}

double KramersFactor() {
  // x = 0 leaves the width unreduced, x = 0.75 halves it (1.25 - 0.75), and it tends to 0 for
  // strong friction.
  const double x = gOptions->DissipationBeta / (2 * kMeVFrequency21);
  return std::sqrt(1 + x * x) - x;
}

double FissionTransientTime(double barrier, double temperature) {
  const double beta = std::max(gOptions->DissipationBeta, 1e-5);
  temperature = std::max(temperature, 0.001);
  barrier = std::max(barrier, 1e-10);
  const double Lg = std::log(10 * barrier / temperature);
  const double w = kMeVFrequency21;
  // The first term rules at weak friction, the second at strong, and they meet at beta = sqrt(2)
  // w. When 10 * barrier is below the temperature the logarithm is negative and the time becomes
  // 0, leaving fission undelayed.
  const double tau = std::max(Lg / beta, beta * Lg / (2 * w * w));
  return tau > 0 ? tau * 1e-21 : 0.0;
}

}  // namespace zefa
