/*
 * Gives the production cross section of a fragment, summed over the target's components and
 * weighted by their fractions. CrossSection turns the mechanism and options into one model, stores
 * the projectile and target numbers in the EPAX object, and calls that model for each used
 * component. Parametrisations are evaluated at a base fragment inside the projectile, and PickUp
 * extrapolates from there to nuclei with extra nucleons. Since these numbers are members rewritten
 * during the sum, one EPAX object must not serve two threads at once. CrossSectionInMaterial takes
 * its beam and material as arguments instead.
 */
#include "reactions/production_cross_section.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/fusion_compound.h"
#include "settings/calculation_depth.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Models chosen by the mechanism rather than by a fragmentation method.
constexpr int kFissionModel = 100;
constexpr int kFusionFissionModel = 101;

// These methods need the pick-up extrapolation and the limit of four extra nucleons; the other
// models take the fragment as it is.
bool IsParametrisation(int method) {
  return method != kAbrasionAblation && method != kFissionModel && method != kFusionFissionModel;
}

// The fragment (Z, N) and the "base" fragment inside the projectile (Zp, Np).
struct PickUp {
  // For projectile Z = 20, N = 28 and fragment Z = 21, N = 27, dZ is 1 and the base is Z = 20, A =
  // 47, with lessA = 46 and lessZ = 19. The lighter values do not fall below 1.
  PickUp(int Z, int N, int Zp, int Np)
      : dN(std::max(0, N - Np)), dZ(std::max(0, Z - Zp)), baseZ(Z - dZ), baseN(N - dN),
        baseA(baseZ + baseN), lessA(baseA <= 2 ? 1 : baseA - 1), lessZ(baseZ <= 2 ? 1 : baseZ - 1),
        baseIsProjectileZ(baseZ == Zp), baseIsProjectileN(baseN == Np) {}

  // The cross section of the fragment from those of the base (G), of the base
  // less one neutron (F) and of the base less one proton (E): each picked-up
  // nucleon costs a factor that starts at min(0.2 G / F, 0.01) and shrinks by 5.
  double Extrapolate(double G, double F, double E) const {
    if (dN > 0 && dZ > 0) {
      // Both kinds were picked up, so the start is 0.001 (F + E): F = 3 and E = 2 give 0.005. With
      // dN = 2 and dZ = 1 the first loop multiplies once by 0.002, giving 1e-5.
      G = 0.5 * (0.2 * F + 0.2 * E) * 0.01;
      double L = 0.002;
      for (int i = 1; i < std::max(dN, dZ); ++i, L *= 0.2) G *= L;
      for (int i = 1; i < std::min(dN, dZ); ++i) G *= 0.2;
      return G;
    }
    if (dN > 0) return Steps(G, F, dN, baseIsProjectileZ);
    if (dZ > 0) return Steps(G, E, dZ, baseIsProjectileN);
    return G;
  }

  // Members are initialised in this order, and the later ones are computed from the earlier ones,
  // so the order must stay.
  int dN, dZ;
  int baseZ, baseN, baseA;
  int lessA, lessZ;
  bool baseIsProjectileZ, baseIsProjectileN;

 private:
  static double Steps(double G, double lighter, int picked, bool baseIsProjectile) {
    double L;
    int k = picked;
    // Here the base is the projectile itself, so the first step starts from the lighter neighbour
    // instead: lighter = 50 and two picked nucleons give 0.5, then 0.5 * 0.002 = 0.001.
    if (baseIsProjectile) {
      G = 0.01 * lighter;
      L = 0.002;
      k = picked - 1;
    } else {
      // For G = 10 and lighter = 100 the ratio 0.02 is capped at 0.01, so two nucleons give 10 *
      // 0.01 * 0.002 = 0.0002. The test avoids a division by zero.
      L = lighter > 0 ? std::min(0.2 * G / lighter, 0.01) : 0.01;
    }
    for (int i = 0; i < k; ++i, L *= 0.2) G *= L;
    return G;
  }
};

// Factors of the light fragments Z = 4, 3, 2, 1 under EPAX 2.15 with user coefficients.
double LightFragmentFactor(int Z) {
  // The tests accumulate: Z = 4 gives 3, Z = 3 gives 9, Z = 2 gives 90 and Z = 1 gives 900.
  double factor = 1;
  if (Z <= 4) factor *= 3;
  if (Z <= 3) factor *= 3;
  if (Z <= 2) factor *= 10;
  if (Z <= 1) factor *= 10;
  return factor;
}

}  // namespace

// These wrappers take Z before A, while the functions they call take A before Z. They read the
// projectile and target members, which must be set first, as CrossSection does.
double EPAX::Epax100(int Z, int A) const { return Epax100CrossSection(projectileA, projectileZ, targetA, targetZ, A, Z); }

double EPAX::Epax215(int Z, int A, int userModified) const {
  return Epax215CrossSection(projectileA, projectileZ, targetA, targetZ, A, Z, userModified);
}

double EPAX::Epax31a(int Z, int A) const { return Epax31aCrossSection(projectileA, projectileZ, targetA, targetZ, A, Z); }

double EPAX::Fracs(int Z, int A, double E) const {
  return FracsCrossSection(projectileA, projectileZ, targetA, targetZ, A, Z, E);
}

double EPAX::Parametrisation(int method, int Z, int A) const {
  switch (method) {
    case kEpax100: return Epax100(Z, A);
    case kEpax215User: return Epax215(Z, A, 1);
    case kEpax31a: return Epax31a(Z, A);
    case kFracs11: return Fracs(Z, A, kFracsDispatchEnergy);
    // A method without its own case ends up here, as EPAX 2.15 without user coefficients.
    default: return Epax215(Z, A, 0);
  }
}

double EPAX::CrossSectionOf(const Celement& fragment, int method, bool useMechanism) {
  return CrossSection(fragment.GetZ(), fragment.GetA(), method, useMechanism);
}

double EPAX::CrossSection(int Z, int A, int method, bool useMechanism) {
  const int N = A - Z;
  const int mechanism = gOptions->MainMechanism;
  // In calculator mode the other mechanisms get a constant of 1 before any model or target is
  // consulted.
  if (gCalculatorSetupActive && mechanism != kProjectileFragmentation) return 1.0;

  const int Zp = gProjectile->GetZ();
  const int Np = gProjectile->GetN();
  if (useMechanism) {
    switch (mechanism) {
      case kFusionResidue:
        method = kAbrasionAblation;
        break;
      case kIsolMethod:
        return 1.0;
      case kCoulombFission:
      case kAbrasionFissionLow:
      case kAbrasionFissionMiddle:
      case kAbrasionFissionHigh:
        // A fission fragment cannot have more protons or neutrons than the nucleus that splits:
        // the projectile here, the compound nucleus for fusion-fission.
        if (Np < N || Zp < Z) return 0.0;
        method = kFissionModel;
        break;
      case kFusionFission:
        if (gFusionCompound == nullptr || gFusionCompound->GetN() < N || gFusionCompound->GetZ() < Z) return 0.0;
        method = kFusionFissionModel;
        break;
      case kTwoBodyReaction:
        method = gOptions->CrossSectionMethod;
        break;
      default:
        break;
    }
  } else if (mechanism == kTwoBodyReaction) {
    method = gOptions->CrossSectionMethod;
  }
  // -1 asks for the method in the options; it is resolved before IsParametrisation tests the
  // method.
  if (method == -1) method = gOptions->CrossSectionMethod;

  projectileA = gProjectile->GetAAsDouble();
  projectileZ = gProjectile->GetZAsDouble();
  if ((Z > Zp + 4 || N > Np + 4) && IsParametrisation(method)) return kZeroCrossSection;

  const PickUp pickUp(Z, N, Zp, Np);
  if (gTargetBlock == nullptr) return 0.0;
  Compound* target = &gTargetBlock->Material();
  // This changes the shared target material, and the component is read back afterwards. In the
  // abrasion-ablation sum just that component contributes.
  if (method == kAbrasionAblation && mechanism == kProjectileFragmentation) target->SetFusionComponent(-1);
  const int fusionComponent = target->GetFusionComponent();

  const CalculationDepthScope depth;
  double sum = 0;
  double G = 0;
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!target->IsComponentUsed(i)) continue;
    targetA = target->GetComponentA(i);
    targetZ = target->GetComponentZ(i);
    if (method == kAbrasionAblation) {
      G = 0;
      if (i == fusionComponent) {
        G = AbrasionAblationCrossSection(A, Z, projectileA, projectileZ, targetA, targetZ);
        if (G <= 0) G = kZeroCrossSection;
      }
    } else if (method == kFissionModel) {
      if (mechanism == kCoulombFission) G = CoulombFissionFragmentCS(*this, A, Z, false);
      else G = AbrasionFissionFragmentCS(*this, A, Z, mechanism - kAbrasionFissionLow, false);
    } else if (method == kFusionFissionModel) {
      if (mechanism == kFusionFission) G = FusionFissionFragmentCS(*this, A, Z, false);
    } else {
      G = Parametrisation(method, pickUp.baseZ, pickUp.baseA);
      // F and E are computed only when Extrapolate will use them. Without pick-up the base is the
      // fragment itself and G passes through unchanged.
      const double F = pickUp.dN > 0 ? Parametrisation(method, pickUp.baseZ, pickUp.lessA) : 0;
      const double E = pickUp.dZ > 0 ? Parametrisation(method, pickUp.lessZ, pickUp.lessA) : 0;
      G = pickUp.Extrapolate(G, F, E);
    }
    sum += target->GetComponentFraction(i) * G;
  }
  // The factor depends on the Z of the fragment, not of its base, and applies once to the whole
  // sum.
  if (method == kEpax215User && gEpaxUserCoefficients.LightFragmentFactors > 0) sum *= LightFragmentFactor(Z);
  return sum;
}

// Always uses EPAX 2.15 without user coefficients. It reads neither the global projectile and
// target nor the options, and leaves the object's members alone, so it can be called between other
// calculations.
double EPAX::CrossSectionInMaterial(const Celement& fragment, const Celement& beam, const Compound& material) {
  const PickUp pickUp(fragment.GetZ(), fragment.GetN(), beam.GetZ(), beam.GetN());
  const double Ab = beam.GetAAsDouble();
  const double Zb = beam.GetZAsDouble();
  double sum = 0;
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    const double At = material.GetComponentA(i);
    const double Zt = material.GetComponentZ(i);
    const auto sigma = [&](int Z, int A) { return Epax215CrossSection(Ab, Zb, At, Zt, A, Z, 0); };
    const double G = sigma(pickUp.baseZ, pickUp.baseA);
    const double F = sigma(pickUp.baseZ, pickUp.lessA);
    const double E = sigma(pickUp.lessZ, pickUp.lessA);
    sum += material.GetComponentFraction(i) * pickUp.Extrapolate(G, F, E);
  }
  return sum;
}

}  // namespace zefa
