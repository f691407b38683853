/*
 * Works out how fast a fragment leaves the reaction as a fraction of the beam velocity.
 * FragmentVelocityRatioByModel is the outer layer: it sorts out the mechanism, takes a ratio from
 * the two-body kinematics or from ParametrisedVelocityRatio, caps it, then lifts it to the
 * complete-fusion value. ParametrisedVelocityRatio is the inner layer, which chooses the nucleus a
 * formula is evaluated for and applies the pick-up factor. Results depend on the global options
 * and settings, and for some models on the global projectile and fireballs, so these must be set
 * before a call.
 */
#include "reactions/fragment_velocity.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/natural_abundance.h"
#include "deexcitation/fireball.h"
#include "reactions/prefragment_search.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/fusion_velocity.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/parallel_momentum.h"
#include "reactions/two_body_tables.h"
#include "settings/program_options.h"

namespace zefa {


PickupNucleons PickupOf(const Celement& projectile, const Celement& fragment) {
  PickupNucleons p;
  const int nGain = fragment.GetN() - projectile.GetN();
  const int zGain = fragment.GetZ() - projectile.GetZ();
  // Losses are cut to zero, so a fragment with two more neutrons and one proton fewer than the
  // projectile gives dN = 2, dZ = 0.
  p.dN = std::max(0, nGain);
  p.dZ = std::max(0, zGain);
  const bool chargeExchange = (nGain == 1 && zGain == -1) || (nGain == -1 && zGain == 1);
  p.active = p.dN + p.dZ > 0 && gOptions->Pfaff != 0 && !(chargeExchange && gOptions->ChargeExchangePfaff == 1);
  return p;
}

double NuclearMomentumFromEnergy(const Celement& nucleus, double E) {
  return MomentumFromEnergy(nucleus.GetNuclearMass(), E, 0.0);
}

double NuclearMomentumFromBeta(const Celement& nucleus, double beta) {
  return NuclearMomentumFromEnergy(nucleus, EnergyFromBeta(beta));
}

double NuclearBetaFromMomentum(const Celement& nucleus, double momentum) {
  return BetaFromEnergy(EnergyFromMomentum(nucleus.GetNuclearMass(), momentum, 0.0));
}

double FragmentVelocityRatio(const Celement& projectile, const Celement& fragment, double E, bool skip) {
  if (skip) return 1.0;
  // The true only permits the two-body cap; velocityExceed in the settings must also be 1 for it
  // to act.
  return FragmentVelocityRatioByModel(projectile, fragment, E, gOptions->VelocityMethod, true,
                                      gTargetBlock->Material(), false);
}

double FragmentVelocityRatioByModel(const Celement& projectile, const Celement& fragment, double E,
                                    int model, bool useExceed, Compound& material, bool skip) {
  if (skip) return 1.0;
  const int mechanism = gOptions->MainMechanism;
  const bool fusion = IsFusionMechanism(mechanism);
  // Relies on the order of the mechanism constants: a non-fusion mechanism inside this range keeps
  // the beam velocity.
  if (!fusion && mechanism >= kCoulombFission && mechanism <= kTwoBodyReaction) return 1.0;
  if (fusion) useExceed = false;
  const Celement fusionTarget = fusion ? FusionTargetNucleus(material) : Celement();
  const Celement& target = fusion ? fusionTarget : material.GetComponent(0);
  const FragmentationSettings& s = gFragmentationSettings;

  // This constant survives when the residual nucleus below has Z or N out of range, and the cap
  // then compares against it.
  double twoBody = s.velocityRatio;
  const bool exceedBound = useExceed && s.velocityExceed == 1;
  if (exceedBound || model == kVelocityTwoBody) {
    const int zX = projectile.GetZ() + target.GetZ() - fragment.GetZ();
    const int nX = projectile.GetN() + target.GetN() - fragment.GetN();
    if (zX >= 0 && zX <= 200 && nX >= 0 && nX <= 500)
      twoBody = TwoBodyVelocityRatio(E, projectile, target, fragment, Celement(zX, nX),
                                     RadToDeg(gBeamAngleX * 0.001));
  }
  double ratio = fusion ? 1.0
                 : model == kVelocityTwoBody ? twoBody
                                             : ParametrisedVelocityRatio(projectile, fragment, E, model);
  if (exceedBound && twoBody < ratio && mechanism == kProjectileFragmentation) ratio = twoBody;
  const double completeFusion = FullFusionVelocityRatio(projectile, material);
  // The floor comes after the cap and so wins a conflict: a capped 0.95 with a fusion value of
  // 0.97 gives 0.97. For fusion mechanisms it replaces the ratio outright, even if lower.
  if (completeFusion > ratio || fusion) ratio = completeFusion;
  return ratio;
}

double ParametrisedVelocityRatio(const Celement& projectile, const Celement& fragment, double E, int model) {
  const bool fragmentation = gOptions->MainMechanism == kProjectileFragmentation;
  const PickupNucleons pickup = PickupOf(projectile, fragment);
  const bool pickUp = pickup.active && fragmentation;
  // With pick-up, the formula sees the fragment without its gained nucleons. Projectile Z = 20, N
  // = 28 and fragment Z = 19, N = 30 give the base Z = 19, N = 28, so the pick-up enters through
  // the factor alone.
  Celement base = pickUp ? Celement(fragment.GetZ() - pickup.dZ, fragment.GetN() - pickup.dN) : fragment;
  // The return value can be ignored because base stays the fragment itself when no partner is
  // made.
  if (gOptions->VelocitySymmetry == 1 && fragmentation && !pickUp) SymmetricPartnerFragment(projectile, fragment, base);
  const double factor =
      pickUp && model != kVelocityConstant ? PickupVelocityFactor(projectile, pickup.dN + pickup.dZ, E) : 1.0;
  double ratio = 1.0;
  switch (model) {
    case kVelocityConstant: ratio = gFragmentationSettings.velocityRatio; break;
    case kVelocityBorrel: ratio = BorrelVelocityRatio(projectile, base, E); break;
    case kVelocityRami: ratio = RamiVelocityRatio(base, E); break;
    case kVelocityMorrissey: ratio = MorrisseyVelocityRatio(projectile, base, E); break;
    case kVelocityConvolution:
      // Must run before the next line, which reads the peak from the global result. The pick-up
      // factor goes in here and is therefore not multiplied in again at the end.
      ParallelMomentumDistribution(base, E, 0, factor);
      ratio = gMomentumDistributionResult.peakVelocityRatio;
      break;
    default: break;
  }
  // For the constant model the factor is already 1, so V0 is returned unchanged.
  if (pickUp && model != kVelocityConvolution && model != kVelocityTwoBody) ratio *= factor;
  return ratio;
}

// Borrel et al., Z. Phys. A 314 (1983) 191: the energy Bn of ablating each
// removed nucleon is taken from the fragment's motion.
double BorrelVelocityRatio(const Celement& projectile, const Celement& fragment, double E) {
  if (fragment.IsSameNucleus(projectile)) return 1.0;
  double Mf = fragment.GetNuclearMass();
  double Mp = projectile.GetNuclearMass();
  if (Mf > Mp) {
    // A fragment heavier than the projectile is mirrored to the lighter side, so gaining mass
    // slows it as losing it does: Mp = 40, Mf = 42 becomes 38. Exactly twice the projectile mass
    // would give 0 and a division by zero below, hence the replacement.
    Mf = std::fabs(2 * Mp - Mf);
    if (Mf == 0) Mf = Mp / 2;
  }
  // With Mp = 40, Mf = 30, 8 MeV and E = 100, r = 1 - 80 / 3000 = 0.973 and the root is 0.987. A
  // non-positive E or a loss above the available energy leaves just the shift.
  const double r = E > 0 ? 1.0 - (Mp - Mf) * gFragmentationSettings.bindingEnergy / (E * Mf) : 0.0;
  return (r < 0 ? 0.0 : std::sqrt(r)) + gFragmentationSettings.velocityShift;
}

// The prefragment pays twice its excitation E* out of the kinetic energy:
// v'/v = sqrt(1 - 2 E* / (E A_pre)).
double RamiVelocityRatio(const Celement& fragment, double E) {
  if (fragment.IsSameNucleus(*gProjectile)) return 1.0;
  double prefragmentMass = fragment.GetA();
  if (gOptions->RamiPrefragment != 0) {
    Celement prefragment;
    prefragmentMass = FindPrefragment(*gFireball2, fragment, prefragment);
  }
  // The excitation takes the mass number cut to an integer, while the ratio below divides by the
  // uncut value.
  const double excitation = PrefragmentExcitation(*gFireball, static_cast<int>(prefragmentMass), false, false, true);
  const double r = E > 0 ? 1.0 - (2 * excitation / E) / prefragmentMass : 1.0;
  // The 0.01 keeps the ratio above zero when the excitation exceeds the available energy.
  return r < 0 ? 0.01 : std::sqrt(r);
}

// Goes through the pick-up and symmetry treatment, unlike a direct call of RamiVelocityRatio, but
// gets neither the two-body cap nor the fusion floor.
double FragmentVelocityRatioRami(const Celement& fragment, double E) {
  return ParametrisedVelocityRatio(*gProjectile, fragment, E, kVelocityRami);
}

// Morrissey, Phys. Rev. C 39 (1989) 460: a momentum loss proportional to the
// number of removed nucleons, here with a constant that may change between
// A_F = A_P / 2 and A_F = A_P.
double MorrisseyVelocityRatio(const Celement& projectile, const Celement& fragment, double E) {
  // The energy limit also protects the divisions by beta below.
  if (fragment.IsSameNucleus(projectile) || E < 1e-5) return 1.0;
  const double gamma = GammaFromEnergy(E);
  const double beta = BetaFromEnergy(E);
  const double Mp = projectile.GetNuclearMass();
  const double Mf = fragment.GetNuclearMass();
  const double slope = (gOptions->KMorr - gOptions->KMorrHalf) / (Mp / 2);
  const double m = std::min(Mp, Mf);
  // K runs linearly from KMorrHalf at half the projectile mass to KMorr at the full mass. Lighter
  // fragments stay at KMorrHalf, heavier ones at KMorr, and K never drops below 0.1.
  const double K = std::max(0.1, slope * std::max(0.0, m - Mp / 2) + gOptions->KMorrHalf);
  const double dp = std::fabs(Mp - Mf) * K;
  const double d = std::clamp((gamma + 1) * dp / beta / gamma / (Mp * kAtomicMassUnitMeV), 0.0, 0.99999);
  // Turns the loss d into a lab velocity to first order. For Mp = 40, Mf = 30, K = 8 and beta =
  // 0.5, dp = 80 and d = 0.0080, so betaF = 0.494 and the ratio is 0.988.
  const double betaF = std::clamp(beta - d * (1 - beta * beta), 0.0, 0.99999);
  return betaF / beta;
}

double FragmentVelocityRatioModel5(const Celement& projectile, const Celement& fragment, double E) {
  return ParametrisedVelocityRatio(projectile, fragment, E, kVelocityMorrissey);
}

// Pfaff et al., Phys. Rev. C 51 (1995) 1348: picked-up nucleons carry the
// Fermi momentum of the target against the beam.
double PickupVelocityFactor(const Celement& projectile, int n, double E) {
  if (E <= 0) return 1.0;
  const double Ap = projectile.GetA();
  const double w = n / (n + Ap);
  const double p = NuclearMomentumFromEnergy(projectile, E);
  const double beta = BetaFromEnergy(E);
  // The fraction w of the nucleons trades the beam momentum per nucleon p / Ap for
  // kPickupFermiMomentum. Two nucleons on Ap = 48 give w = 0.04; n = 0 gives a factor of 1.
  double shifted = beta + w * (kPickupFermiMomentum - p / Ap) / kAtomicMassUnitMeV;
  if (shifted <= 0) shifted = 1e-5;
  return shifted / beta;
}

bool SymmetricPartnerFragment(const Celement& projectile, const Celement& fragment, Celement& partner) {
  const int Ap = projectile.GetA();
  if (fragment.GetA() >= Ap / 2.0) return false;
  const int A = Ap - fragment.GetA();
  // The lower limit of 1 keeps the slope positive and finite when the fragment has as many protons
  // or neutrons as the projectile, or more.
  const double dZ = std::max(projectile.GetZ() - fragment.GetZ(), 1);
  const double dN = std::max(projectile.GetN() - fragment.GetN(), 1);
  const double slope = dZ / dN;
  const double c = projectile.GetZ() - slope * projectile.GetN();
  // Solves Z = slope * N + c together with Z + N = A. Projectile Z = 20, N = 28 and fragment Z =
  // 8, N = 10 give A = 30, slope 0.667, c = 1.333 and N = 17.2, rounded to 17, so the partner has
  // Z = 13.
  const int N = static_cast<int>((A - c) / (slope + 1) + 0.5);
  partner = Celement(A - N, N);
  return true;
}

double EnergyAtVelocityRatio(double E, double ratio) {
  // Skips the conversion to velocity and back, so an unchanged ion keeps exactly its energy.
  if (ratio == 1.0) return E;
  return EnergyFromBeta(ratio * BetaFromEnergy(E));
}

double MomentumSpreadShift(const Celement& fragment, double E, double s) {
  if (E < 1e-5) return 0.0;
  const double p = NuclearMomentumFromEnergy(fragment, E);
  // A width larger than the momentum would make the lower edge negative, so it is held just above
  // zero.
  const double low = std::max(p - s, 1e-5);
  const double high = p + s;
  const double rv =
      (NuclearBetaFromMomentum(fragment, high) - NuclearBetaFromMomentum(fragment, low)) / 2 /
      NuclearBetaFromMomentum(fragment, p);
  // rv is the relative half-width in velocity. With rv = 0.01 and an asymmetry of 10 % the shift
  // is 4 * 0.01 * 0.1 / 2.507 = 0.0016.
  return 4 * rv * gOptions->MomentumAsymmetry * 0.01 / std::sqrt(kTwoPi);
}

}  // namespace zefa
