/*
 * Computes how strongly the target's Coulomb field excites a passing beam nucleus, and how much of
 * that ends in fission. The adiabaticity parameter feeds the photon number, which is multiplied by
 * a Lorentzian photoabsorption and divided by E to give the cross section per MeV. The two filling
 * functions tabulate this over a distribution, one directly and one through a de-excitation run
 * per point. Both take beam and target from global pointers and leave the distribution untouched
 * if either is null.
 */
#include "deexcitation/electromagnetic_excitation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_run_settings.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/special_functions.h"
#include "numerics/distribution.h"
#include "foundation/participant.h"

namespace zefa {
namespace {

// Inputs below this return 0 before E or beta is divided by, and before the Bessel functions,
// which diverge at xi = 0, are evaluated.
constexpr double kLowestEnergy = 0.00001;
constexpr double kTwoOverPi = 0.636619772367582;

struct Resonance {
  int multipolarity;
  double energy;    // E_R, MeV
  double width;     // G, MeV
  double strength;  // S at E
  double factor;    // F
  double norm;      // P
};

// For A = 125 the isoscalar quadrupole lies at 12.9 MeV with width 3.5, the isovector one at 26
// MeV with width 8.6. The quadrupole strength grows with E squared, so it must be taken at the
// current E. Any other mode falls into the isovector case; the caller checks the range.
Resonance ResonanceOf(int mode, const Celement& nucleus, double E) {
  const double A = nucleus.GetA(), Z = nucleus.GetZ(), N = nucleus.GetN();
  const double third = std::cbrt(A);
  const double quadrupoleStrength = 0.00022 * Z * third * third * E * E;
  switch (mode) {
    case kGiantDipole: {
      const double ER = 40.3 * std::pow(A, -0.2);
      return {kE1, ER, 0.3 * ER, 2.5 * A, 1.0, 1.0};
    }
    case kIsoscalarQuadrupole: {
      const double G = 17.5 / third;
      return {kE2, 64.7 / third, G, quadrupoleStrength, Z / A, 2.0 / (kPi * G)};
    }
    default: {
      const double G = 10.5 - 0.073 * third * third - 0.000174 * std::pow(A, 4.0 / 3.0);
      return {kE2, 130.0 / third, G, quadrupoleStrength, N / A, 2.0 / (kPi * G)};
    }
  }
}

double ModeExcitation(double E, const Celement& nucleus, const Compound& target, double Eb, int mode) {
  const Resonance r = ResonanceOf(mode, nucleus, E);
  const double photons = VirtualPhotonNumber(E, nucleus, target, Eb, r.multipolarity);
  // Zero on resonance, and +1 or -1 where the Lorentzian factor has fallen to one half.
  const double detuning = (E * E - r.energy * r.energy) / (E * r.width);
  const double photoabsorption = r.norm * r.strength * r.factor / (1.0 + detuning * detuning);
  return photons * photoabsorption / E;
}

// The channels of a Coulomb-fission run: 1n, 1p, a, Fis and Gamma.
constexpr ChannelSwitches kCoulombFissionChannels = {1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1};

}  // namespace

double AdiabaticityParameter(double E, const Celement& nucleus, const Compound& target, double Eb) {
  if (E < kLowestEnergy || Eb < kLowestEnergy) return 0.0;
  const double beta = BetaFromEnergy(Eb);
  const double gamma = GammaFromBeta(beta);
  const Participant projectile(nucleus);
  const Participant targetNucleus(target.GetComponentZ(0), target.GetComponentA(0) - target.GetComponentZ(0));
  const double b = projectile.sharpRadius + targetNucleus.sharpRadius;
  const double v = beta * kSpeedOfLightFmPerS;
  // Dimensionless: E = 10 MeV, b = 15 fm and beta = 0.8 (gamma 1.67) give about 0.57.
  return E * b / (gamma * kHbarMeVs * v);
}

double VirtualPhotonNumber(double E, const Celement& nucleus, const Compound& target, double Eb, int multipolarity,
                           double* xiOut) {
  // Set before the early return, so the caller gets a defined value there too.
  if (xiOut) *xiOut = 0;
  if (E < kLowestEnergy || Eb < kLowestEnergy) return 0.0;
  const double xi = AdiabaticityParameter(E, nucleus, target, Eb);
  if (xiOut) *xiOut = xi;
  const double beta = BetaFromEnergy(Eb);
  const double b2 = beta * beta;
  const double K0 = BesselK0(xi), K1 = BesselK1(xi);
  const double Zt = target.GetComponentZ(0);
  const double C = kTwoOverPi * kFineStructure * Zt * Zt;
  const double G = xi * K0 * K1;
  const double H = 0.5 * xi * xi * (K1 * K1 - K0 * K0);
  // As beta approaches 1 the three formulas converge to C (G - H); at lower speed the 1/beta^2 and
  // 1/beta^4 terms raise E1 and E2.
  switch (multipolarity) {
    case kE1: return C * (G - b2 * H) / b2;
    case kM1: return C * (G - H);
    default: return C * (2.0 * (1.0 - b2) * K1 * K1 + (2.0 - b2) * (2.0 - b2) * G - b2 * b2 * H) / (b2 * b2);
  }
}

double EMExcitationFunction(double E, const Celement& nucleus, const Compound& target, double Eb, int mode) {
  // Tested before the energies, so a bad mode yields the absent value even where the cross section
  // would be 0.
  if (mode < kGiantDipole || mode > kAllResonances) return kAbsentValue;
  if (E < kLowestEnergy || Eb < kLowestEnergy) return 0.0;
  if (mode != kAllResonances) return ModeExcitation(E, nucleus, target, Eb, mode);
  double sum = 0;
  for (int m = kGiantDipole; m < kAllResonances; ++m) sum += ModeExcitation(E, nucleus, target, Eb, m);
  return sum;
}

void EMFissionProbability(bool parentWindow, distribution& D, double Eb, double Emax) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return;
  // Must be created before the settings are changed, since it brings them back when the function
  // is left.
  const EvaporationSettingsOverride restore;
  UseFissionRunSettings(gEvaporationSettings.NPevaporation, 1, kCoulombFissionChannels);
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  const Compound& target = gTargetBlock->Material();
  const double Bf = FissionBarrier(beam.GetA(), beam.GetZ(), 0, -1, -1, false);
  D.SetRange(Bf, std::max(Bf + 2.0, Emax));
  // Each run covers x plus and minus a quarter step, so the windows of neighbouring points do not
  // touch.
  const double quarter = 0.25 * D.GetStep();
  for (int i = 0; i <= D.GetN(); ++i) {
    const double x = D.GetX(i);
    const double sigma = EMExcitationFunction(x, beam, target, Eb, kAllResonances);
    // Fewer integration points suffice far above the barrier; the gamma integral uses four times
    // this number, 32 intervals instead of 64.
    gEvaporationSettings.NPevaporation = x - Bf > 30 ? 8 : 16;
    const ManagementAbrationAblation run(parentWindow, beam, 0, kRunOneNucleus, true, beam.GetZ() - 1,
                                         EvaporationFiles{}, x - quarter, x + quarter, sigma, kShapeGaussian,
                                         nullptr, 0);
    // The run starts from the excitation cross section sigma, so its fission total is already a
    // cross section and not a bare probability.
    D.PutValue(i, run.totalToDaughter[kChannelFission]);
  }
  D.ResetStatistics();
}

void FillEMExcitation(distribution& D, double Eb, double Emax) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return;
  D.SetRange(2.0, std::max(Emax, 10.0));
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  for (int i = 0; i <= D.GetN(); ++i)
    D.PutValue(i, EMExcitationFunction(D.GetX(i), beam, gTargetBlock->Material(), Eb, kAllResonances));
  D.ResetStatistics();
}

}  // namespace zefa
