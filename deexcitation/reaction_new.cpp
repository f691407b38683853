/*
 * Computes the entrance channel of a projectile on a target: radii, barriers, grazing and fusion
 * quantities, limiting angular momenta and reaction cross sections. Construction first fixes what
 * depends on the nuclei alone, then sets an energy; setting a new laboratory or centre-of-mass
 * energy converts it to the other form and recomputes the rest. An object built for the reaction
 * cross section alone stops halfway and has no fusion or angular-momentum results. The barrier
 * search leaves its result in members that the next search overwrites. Two free functions at the
 * end sum cross sections over the components of a material.
 */
#include "deexcitation/reaction_new.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fission_barrier.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/coulomb_barriers.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Floor for both energies, which appear in divisors and under square roots.
constexpr double kMinimumEnergy = 0.0001;  // MeV/u and MeV

double Degrees(double radians) { return radians * kRadToDeg; }
double Radians(double degrees) { return degrees * kDegToRad; }

// Kox et al.: the radius r = 1.1 (s + 1.9 ap at / s - c(E) + D) and the cross
// section 10 pi r^2 (1 - Vc / Ecm), with the barrier 1.438 Zp Zt / (1.36 s + 0.5).
double KoxCrossSection(const Participant& p, const Participant& t, double E, double Ecm) {
  // The energy term rises from near 0 at low energy through 0.714 at E = 31.41 to 1.94087. The
  // double exponential has almost reached that limit at 200, so the switch to the constant makes
  // no visible step.
  const double c = E >= 200 ? 1.94087 : 1.94087 * std::exp(-std::exp(-0.04798 * (E - 31.41065)));
  const double Ap = p.GetAAsDouble(), At = t.GetAAsDouble();
  // Neutron-excess term of the target, zero for N = Z: a projectile with Z = 20, A = 40 on Z = 82,
  // A = 208 gives 0.53 fm.
  const double D = 5.0 * p.GetZAsDouble() * (At - 2.0 * t.GetZAsDouble()) / (Ap * At);
  const double s = p.cubeRootA + t.cubeRootA;
  const double r = 1.1 * (s + 1.9 * p.cubeRootA * t.cubeRootA / s - c + D);
  const double barrier = kCoulombBarrierE2 * p.GetZAsDouble() * t.GetZAsDouble() / (1.36 * s + 0.5);
  return Ecm > barrier ? 10.0 * kPi * r * r * (1.0 - barrier / Ecm) : 0.0;
}

// 10 pi R^2 (1 - V / Ecm) above the barrier V, else 0.
double GeometricCrossSection(double R, double V, double Ecm) {
  // The factor 10 turns fm^2 into mb: R = 10, V = 50 and Ecm = 100 give about 1571 mb. The result
  // goes to 0 smoothly as Ecm falls to V.
  return Ecm > V ? 10.0 * kPi * R * R * (1.0 - V / Ecm) : 0.0;
}

double GrazingCrossSection(double L, double k) { return L > 0 ? 10.0 * kPi * (L + 0.5) * (L + 0.5) / (k * k) : 0.0; }

int PotentialMode(int mode) { return mode == -1 ? gOptions->Potential : mode; }

}  // namespace

ReactionNew::ReactionNew(const Celement& projectileNucleus, const Celement& targetNucleus, double E,
                         bool reactionOnlyFlag)
    : projectile(projectileNucleus),
      target(targetNucleus),
      compound(projectileNucleus.GetZ() + targetNucleus.GetZ(), projectileNucleus.GetN() + targetNucleus.GetN()),
      reactionOnly(reactionOnlyFlag) {
  // The order matters: SetEnergy reads Q, the radii and the barriers that InitGeometry stores.
  InitGeometry();
  SetEnergy(E);
}

ReactionNew::ReactionNew(const Celement& projectileNucleus, const Compound& material, double E,
                         bool reactionOnlyFlag)
    : ReactionNew(projectileNucleus, material.GetComponent(0), E, reactionOnlyFlag) {
  // The quantities are those of the first component alone; singleTarget records whether the
  // material has others.
  singleTarget = !material.HasExtraComponents();
}

ReactionNew::ReactionNew(int component)
    : ReactionNew(*gProjectile, gTargetBlock->Material().GetComponent(component), gProjectile->GetEnergy(),
                  false) {
  singleTarget = !gTargetBlock->Material().HasExtraComponents();
}

void ReactionNew::InitGeometry() {
  // One absent value makes all three be fetched again, so Q does not mix stored values with
  // looked-up ones.
  if (projectile.massExcess == kAbsentValue || target.massExcess == kAbsentValue ||
      compound.massExcess == kAbsentValue) {
    for (Participant* p : {&projectile, &target, &compound}) p->massExcess = p->GetMassExcess();
  }
  const bool massesKnown = projectile.massExcess != kAbsentValue && target.massExcess != kAbsentValue &&
                           compound.massExcess != kAbsentValue;
  // Positive when fusion releases energy, so that the compound excitation is cmEnergy + Q.
  Q = massesKnown ? projectile.massExcess + target.massExcess - compound.massExcess : kAbsentValue;

  const double ZpZt = projectile.GetZAsDouble() * target.GetZAsDouble();
  const double Cp = projectile.halfDensityRadius, Ct = target.halfDensityRadius;
  sumCubeRoots = projectile.cubeRootA + target.cubeRootA;
  sumSharpRadii = projectile.sharpRadius + target.sharpRadius;
  sumHalfDensityRadii = Cp + Ct;
  // Interaction radius from the half-density radii: a sum of 10 fm gives 12.915 fm.
  Rint = sumHalfDensityRadii + 4.49 - sumHalfDensityRadii / 6.35;
  scaledCubeRoots = 1.68 * sumCubeRoots;
  Rint2 = sumHalfDensityRadii + 3.2;
  Rbar = Rint - 0.3117 * std::pow(ZpZt, 0.2122);
  Rc = 0.5 + 1.36 * sumCubeRoots;
  R0 = Rint / sumCubeRoots;
  reducedHalfDensityRadius = Cp * Ct / (Cp + Ct);
  reducedSharpRadius = projectile.sharpRadius * target.sharpRadius / sumSharpRadii;
  reducedMass = projectile.GetNuclearMass() * target.GetNuclearMass() / compound.GetNuclearMass();
  VC = kCoulombBarrierE2 * ZpZt / Rint;
  VC_Rc = kCoulombBarrierE2 * ZpZt / Rc;
  VC_Rbar = kCoulombBarrierE2 * ZpZt / Rbar;

  const double Z = compound.GetZAsDouble(), A = compound.GetAAsDouble();
  Xf = Fissility(A, Z);
  // Two linear systematics of the fission kinetic energy in Z^2 / A^(1/3). For Z = 98 and A = 252
  // they give about 185 and 188 MeV.
  TKE1 = 0.1071 * Z * Z / compound.cubeRootA + 22.3;
  TKE2 = 0.1189 * Z * Z / compound.cubeRootA + 7.3;

  const double Rap = projectile.bassRadius, Rat = target.bassRadius;
  RintB = Rap + Rat + 3.2;
  Bint = kCoulombBarrierE2 * ZpZt / RintB - Rap * Rat / (Rap + Rat);
  // Falls from 1 to 0 as the charge product grows: 0.5 at 1760 and 0.27 at 1805.
  pcnWeight = 1.0 / (1.0 + std::exp((ZpZt - 1760.0) / 45.0));
  // Recompute replaces this when the PCN option is 1 and the Bass cross section is above 0.
  pcnAtL0 = 1.0;
}

void ReactionNew::SetEnergy(double E) {
  energy = E > kMinimumEnergy ? E : kMinimumEnergy;
  // E is per mass unit, so the total is the projectile's nuclear mass times it.
  labEnergy = projectile.GetNuclearMass() * energy;
  cmEnergy = CmEnergyFromLabEnergy(labEnergy, projectile.GetNuclearMass(), target.GetNuclearMass());
  Recompute();
}

void ReactionNew::SetCmEnergy(double Ecm) {
  // The floor is applied to the centre-of-mass energy here; the other two forms follow from it.
  cmEnergy = std::max(Ecm, kMinimumEnergy);
  labEnergy = LabEnergyFromCmEnergy(cmEnergy, projectile.GetNuclearMass(), target.GetNuclearMass());
  energy = labEnergy / projectile.GetNuclearMass();
  Recompute();
}

void ReactionNew::Recompute() {
  const double ZpZt = projectile.GetZAsDouble() * target.GetZAsDouble();
  const double Mp = projectile.GetNuclearMass(), Mt = target.GetNuclearMass(), Mcn = compound.GetNuclearMass();
  excitation = Q == kAbsentValue ? kAbsentValue : cmEnergy + Q;

  // Sommerfeld parameter from the energy per mass unit: a charge product of 1640 at 100 MeV/u
  // gives 25.8.
  eta = 0.15746 * ZpZt / std::sqrt(energy);
  waveNumber = 0.2187 * Mt * std::sqrt(Mp * labEnergy) / Mcn;
  // Half the head-on distance of closest approach, the length scale of the Coulomb trajectory.
  halfClosestApproach = kCoulombE2Precise * ZpZt / (2.0 * std::max(cmEnergy, 1e-10));
  classicalGrazingAngle =
      Degrees(2.0 * std::asin(std::min(1.0, halfClosestApproach / std::max(Rint - halfClosestApproach, 1e-5))));
  // Below the barrier at Rint the ions turn back before touching, which is expressed as
  // backscattering at 180 degrees.
  quantumGrazingAngle =
      cmEnergy < VC ? 180.0 : Degrees(2.0 * std::asin(std::min(eta / (waveNumber * Rint - eta), 1.0)));
  etaOverK = eta / waveNumber;
  // Coulomb-orbit relation L = eta cot(angle / 2). At 180 degrees it leaves a tiny remainder,
  // which is set to 0 further down so that the grazing cross section vanishes.
  Lgrazing = eta / std::tan(Radians(quantumGrazingAngle / 2.0));
  // Provisional value, kept by objects that stop after the reaction cross section;
  // ComputeAngularMomenta replaces it in the others.
  LmaxRint = Lgrazing;
  grazingAngle = std::clamp(Degrees(2.0 * std::atan(eta / std::max(Lgrazing, 1e-5))), 0.0, 179.999);
  // Not positive when the head-on distance of closest approach exceeds the sharp radii, and then
  // no partial wave reaches contact. With a wave number of 5, a radius sum of 10 and etaOverK of 2
  // the root is 0.6 and Lgrazing2 about 38.2.
  const double root = 1.0 - 2.0 * etaOverK / sumSharpRadii;
  Lgrazing2 = root > 0 ? std::max(0.0, waveNumber * sumSharpRadii * std::sqrt(root) - 0.5) : 0.0;
  if (Lgrazing < 1e-5) Lgrazing = 0;

  sigmaGrazing = GrazingCrossSection(Lgrazing, waveNumber);
  sigmaGrazing2 = GrazingCrossSection(Lgrazing2, waveNumber);
  sigmaGeometric = GeometricCrossSection(Rint, VC, cmEnergy);
  // Closest approach on the grazing orbit: 60 degrees give three times halfClosestApproach. The
  // open interval keeps the sine away from 0.
  grazingDistance = quantumGrazingAngle > 0 && quantumGrazingAngle < 180
                        ? halfClosestApproach * (1.0 + 1.0 / std::sin(Radians(quantumGrazingAngle / 2.0)))
                        : 0.0;
  reducedWavelength = kHbarC / std::sqrt(2.0 * Mp * labEnergy * kAtomicMassUnitMeV);

  // The Kox value is capped by the grazing one, so it drops to 0 together with Lgrazing.
  sigmaReaction = std::max(0.0, std::min(KoxCrossSection(projectile, target, energy, cmEnergy), sigmaGrazing));
  // Nothing below is updated in this mode, so methods that read bassBarrier or the
  // angular-momentum limits need an object built without the flag.
  if (reactionOnly) return;

  diffractionAngle = Degrees(2.0 * std::asin(std::min(1.0, kPi / 2.0 / target.sharpRadius / waveNumber)));
  // The record starts from the present members, so a field that BassFusion does not set comes back
  // unchanged.
  BassFusionResult bass{bassBarrier, bassFusionRadius, bassBarrierPosition, bassSigma};
  BassFusion(projectile, target, cmEnergy, bass, Q, gOptions->BarrierShape);
  bassBarrier = bass.barrier;
  bassFusionRadius = bass.fusionRadius;
  bassBarrierPosition = bass.barrierPosition;
  bassSigma = bass.sigma;
  sigmaInteraction = GeometricCrossSection(RintB, Bint, cmEnergy);
  // Far below the barrier the fusion cross sections are cleared: for Bint = 100 MeV this means
  // under 10 MeV. It has to precede the next test, which reads bassSigma.
  if (0.1 * Bint > cmEnergy) bassSigma = {0, 0, 0};
  if (gOptions->PCN == 1 && bassSigma[0] > 0) pcnAtL0 = CompoundFormationProbability(0);
  ComputeAngularMomenta();
}

void ReactionNew::ComputeAngularMomenta() {
  barrierPositionAtL0 = FindBarrier(0, true, -1);
  // Saved at once, because MaxAngularMomentumAtRint below runs further barrier evaluations that
  // overwrite barrierValue.
  barrierAtL0 = barrierValue;
  Lcritical = CriticalAngularMomentum(-1);
  // Must come before DirectAngularMomentum, whose search cap reads LmaxRint.
  LmaxRint = MaxAngularMomentumAtRint();
  Ldirect = DirectAngularMomentum(cmEnergy);
}

double ReactionNew::CoulombPotential(double r) const {
  if (Rc <= 0 || r <= 0) return 0.0;
  const double e = VC_Rc * Rc;
  // Point charge outside Rc, uniformly charged sphere inside; both branches give e / Rc at r = Rc.
  return r > Rc ? e / r : e * (3.0 * Rc * Rc - r * r) / (2.0 * Rc * Rc * Rc);
}

double ReactionNew::NuclearPotential(double r, int mode) const {
  switch (PotentialMode(mode)) {
    case 0: {
      // Distance between the half-density surfaces. The limit makes the potential constant once r
      // is below half the radius sum. At s = 0 a reduced radius of 2.5 fm gives about -69 MeV.
      const double s = std::max(r - sumHalfDensityRadii, -sumHalfDensityRadii / 2.0);
      return -reducedHalfDensityRadius / (0.03 * std::exp(s / 3.3) + 0.0061 * std::exp(s / 0.65));
    }
    case 1:
      // Woods-Saxon well from the user's depth, radius and diffuseness; the floor of 0.01 keeps
      // the divisor above zero.
      return -gOptions->WSV0 * FermiFunction((r - gOptions->WSR0 * sumCubeRoots) / std::max(gOptions->WSa, 0.01));
    default:
      // Another mode leaves the Coulomb and centrifugal terms alone in TotalPotential.
      return 0.0;
  }
}

double ReactionNew::CentrifugalPotential(double r, double L) const {
  if (L <= 0) return 0.0;
  // Bounds the 1 / r^2 term near the centre.
  const double rr = std::max(r, 0.1);
  return kHbarSquaredOver2u * L * (L + 1.0) / (reducedMass * rr * rr);
}

double ReactionNew::TotalPotential(double r, double L, int mode) const {
  return CoulombPotential(r) + NuclearPotential(r, mode) + CentrifugalPotential(r, L);
}

// Stores the height in barrierValue and returns the position. Without search the barrier is taken
// at Rint; with it the potential is followed inwards from 1.3 Rint in steps of 1/500 of the way to
// the half-density contact, up to the first drop. If it keeps rising, the innermost point reached
// counts as the barrier.
double ReactionNew::FindBarrier(int L, bool search, int mode) {
  if (!search) {
    barrierValue = TotalPotential(Rint, L, mode);
    barrierPosition = Rint;
    return Rint;
  }
  const double rLow = sumHalfDensityRadii;
  const double rStart = 1.3 * Rint;
  const double h = 0.002 * (rStart - rLow);
  double vmax = TotalPotential(rStart, L, mode);
  double position = rStart - h;
  for (double r = rStart - h; r >= rLow; r -= h) {
    const double v = TotalPotential(r, L, mode);
    if (v < vmax) break;
    vmax = v;
    position = r;
  }
  barrierValue = vmax;
  barrierPosition = position;
  return position;
}

double ReactionNew::EnergyAboveBarrier(int L, bool search) {
  FindBarrier(L, search, -1);
  return cmEnergy - barrierValue;
}

// Scans inwards from Rint + 2 for the first radius where the potential exceeds E. If none does,
// the result lies just below the half-density contact, which callers recognise by comparing with
// sumHalfDensityRadii.
double ReactionNew::TurningPoint(double E, int L, int mode) const {
  const double C = sumHalfDensityRadii;
  const double start = Rint + 2.0;
  const double h = 0.001 * (start - C);
  double r = start;
  for (; r >= C; r -= h)
    if (TotalPotential(r, L, mode) > E) return r;
  return r;
}

double ReactionNew::AngularMomentumLimit() const { return std::max(Lgrazing + 30.0, 300.0); }

// Raises L until the potential climbs inwards without a drop, which means the pocket behind the
// barrier is gone. Ecritical then holds the barrier height of the last L that still had a pocket.
// If pockets persist up to the limit, the last L tried is returned.
int ReactionNew::CriticalAngularMomentum(int mode) {
  const double rLow = 0.999 * sumHalfDensityRadii;
  const double rHigh = Rint + 2.0;
  const double h = 0.002 * (rHigh - rLow);
  const double limit = AngularMomentumLimit();
  int L = 0;
  for (; L <= limit; ++L) {
    double vmax = TotalPotential(rHigh, L, mode);
    bool barrier = false;
    for (double r = rHigh - h; r > rLow; r -= h) {
      const double v = TotalPotential(r, L, mode);
      if (v < vmax) {
        barrier = true;
        break;
      }
      vmax = v;
    }
    if (!barrier) return L;
    Ecritical = vmax;
  }
  return L - 1;
}

double ReactionNew::MaxAngularMomentumAtRint() {
  const double limit = AngularMomentumLimit();
  double previous = EnergyAboveBarrier(0, false);
  // Even a central collision does not pass the barrier at Rint.
  if (previous <= 0) return 0.0;
  int L = 1;
  double e = previous;
  for (; L <= limit; ++L) {
    e = EnergyAboveBarrier(L, false);
    if (e < 0) break;
    previous = e;
  }
  if (L >= limit) return limit;
  // Interpolates to the L where the energy above the barrier is zero: 0.6 MeV at L = 40 and -0.2
  // at 41 give 40.75.
  return InterpolateLinear(previous, L - 1, e, L, 0.0);
}

int ReactionNew::DirectAngularMomentum(double E) const {
  // Margin over the larger estimate: 45 gives a cap of 60. If no L up to the cap has a turning
  // point outside contact, cap + 1 is returned.
  const int cap = static_cast<int>((std::max(LmaxRint, Lgrazing) + 5.0) * 1.2);
  for (int L = 1; L <= cap; ++L)
    if (TurningPoint(E, L, -1) > sumHalfDensityRadii) return L;
  return std::max(cap, 0) + 1;
}

double ReactionNew::RotationalEnergy(double L) const {
  return L <= 0 ? 0.0 : kHbarSquaredOver2u * L * (L + 1.0) / compound.momentOfInertia;
}

double ReactionNew::ExcitationAtL(double L) const { return excitation - RotationalEnergy(L); }

double ReactionNew::Transmission(int L, bool search) {
  const double d = EnergyAboveBarrier(L, search);
  // Above the barrier transmission is complete; at or below it follows the Hill-Wheeler form for a
  // parabolic barrier. With a curvature of 4 MeV, 1 MeV below the barrier gives about 0.17. The
  // curvature is asked for after the barrier of this L has been stored.
  return d > 0 ? 1.0 : FermiFunction(-kTwoPi * d / BarrierCurvature());
}

double ReactionNew::CompoundFormationProbability(int L) const {
  // Compares the excitation at the Bass barrier with the one left after rotation. Equal values
  // give half of pcnWeight, 8 MeV in surplus about 0.88 of it. BassFusion must have set
  // bassBarrier before.
  return pcnWeight * FermiFunction(((bassBarrier + Q) - ExcitationAtL(L)) / 4.0);
}

double ReactionNew::EnergyAboveBassBarrier(int L) const {
  return cmEnergy - bassBarrier - CentrifugalPotential(Rint, L);
}

double ReactionNew::SymmetricFissionTKE() const {
  const Celement first(compound.GetZ() / 2, compound.GetN() / 2);
  // Built from the remainder, so odd numbers are conserved: Z = 115 splits into 57 and 58.
  const Celement second(compound.GetZ() - first.GetZ(), compound.GetN() - first.GetN());
  return FissionFragmentsTKE(first, second);
}

double ReactionCrossSection(const Celement& ion, const Compound& material, double E) {
  double sum = 0;
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    const ReactionNew reaction(ion, Celement(material.GetComponentZ(i), material.GetComponentN(i)), E, true);
    // The larger of the two estimates counts for each component, weighted by its fraction; the
    // flag passed above skips the fusion part, which is not needed here.
    sum += material.GetComponentFraction(i) * std::max(reaction.sigmaGrazing2, reaction.sigmaReaction);
  }
  return sum;
}

double KoxReactionCrossSection(const Celement& ion, const Compound& material, double E) {
  const Participant p(ion);
  double sum = 0;
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    const Participant t(material.GetComponentZ(i), material.GetComponentN(i));
    const double Ai = p.GetAAsDouble(), At = t.GetAAsDouble();
    // Non-relativistic conversion with mass numbers: 50 MeV/u for A = 40 on A = 208 gives about
    // 1677 MeV. Unlike Recompute, this sum uses the Kox value without the grazing cap.
    const double Ecm = E * Ai * At / (Ai + At);
    sum += material.GetComponentFraction(i) * (Ecm > 0 ? KoxCrossSection(p, t, E, Ecm) : 0.0);
  }
  return sum;
}

}  // namespace zefa
