/*
 * Computes the momentum spread a fragment gets in its production, in the projectile's frame.
 * MomentumWidth is the hub: the reaction mechanism is tested before the model, so fusion and
 * fission never reach the fragmentation models. The transverse width starts from the parallel one
 * and adds the orbital deflection in quadrature. Friedman's width may describe a prefragment and
 * is then carried on to the fragment through evaporation. Options, projectile and target are
 * globals, so a result holds for their values at the time of the call.
 */
#include "reactions/momentum_width.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "deexcitation/level_density.h"
#include "reactions/prefragment_search.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/nuclear_properties.h"
#include "foundation/projectile.h"
#include "foundation/coulomb_barriers.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/fusion_compound.h"
#include "reactions/parallel_momentum.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Friedman, Phys. Rev. C 27 (1983) 569: the removed nucleons are separated
// with the energy S from a prefragment of radius 1.2 A^1/3 fm, the Coulomb
// field of the remaining charge included.
double FriedmanWidth(const Celement& fragment) {
  const double Mp = gProjectile->GetNuclearMass();
  double Mpre = fragment.GetNuclearMass();
  int Apre = fragment.GetA();  // mass number of the prefragment
  Celement prefragment = fragment;
  if (gOptions->FriedmanApf != 0) {
    Mpre = FindPrefragment(*gFireball2, fragment, prefragment);
    Apre = static_cast<int>(Mpre);
  }
  const int mode = gOptions->FriedmanMode;
  double S = 0;
  // Mode 0 takes the Q value, mode 1 the excitation and mode 2 their sum; with another mode S
  // stays 0 and sigma keeps Goldhaber's sigma0.
  if (mode == 0 || mode == 2) S = FragmentQValue(prefragment, TargetNucleus());
  if (mode == 1 || mode == 2) S += PrefragmentExcitation(*gFireball2, Apre, false, false, true);
  // With nothing removed the reduced mass can vanish, and kappa with it; S = 0 skips the divisions
  // by kappa below.
  if (fragment.IsSameNucleus(*gProjectile)) S = 0;
  const double dm = std::fabs(Mp - Mpre);
  // Reduced mass of the removed part and the prefragment, in MeV: 20 u and 80 u give 16 u before
  // the conversion.
  const double mu = dm * Mpre / (dm + Mpre) * kAtomicMassUnitMeV;
  double sigma = gFragmentationSettings.goldhaberSigma0;
  if (S > 0) {
    const double p0 = std::sqrt(2 * S * mu);
    const double R = 1.2 * std::cbrt(Mpre);
    const double c = gOptions->FriedmanCoulomb != 0
                         ? std::abs(gProjectile->GetZ() - prefragment.GetZ()) * kCoulombBarrierE2 * prefragment.GetZ() / R / S
                         : 0.0;
    // Equals 1 without the Coulomb term and grows with c: c = 3 gives 2.5 / 2 = 1.25.
    const double g = (1 + c / 2) / std::sqrt(1 + c);
    const double kappa = p0 * R / kHbarCShort;
    // For kappa = 2 and g = 1 the root is sqrt(1.5 x 0.25) = 0.61, so sigma is 0.61 p0.
    sigma = p0 * std::sqrt((1 / kappa + g) * (0.5 / kappa));
  }
  if (fragment.GetA() != Mpre) sigma = PrefragmentToFragmentWidth(prefragment, fragment, sigma);
  return sigma;
}

}  // namespace

double ParallelMomentumWidth(const Celement& fragment, bool skip) {
  if (skip) return 0.0;
  return MomentumWidth(fragment, gOptions->MomentumMethod, true, false);
}

double MomentumWidth(const Celement& fragment, int model, bool corrections, bool skip) {
  if (skip) return 0.0;
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == kFusionResidue) {
    // A residue as heavy as the compound has no recoil steps and would get width 0; a tiny
    // positive width is returned instead.
    if (fragment.GetA() == gFusionCompound->GetA()) return 0.001;
    return FusionResidueMomentumWidth(*gFusionCompound, fragment, gFusionCompound->GetExcitation());
  }
  if (mechanism >= kFusionFission && mechanism <= kIsolMethod) return 0.0;
  if (model == kWidthFriedman) return FriedmanWidth(fragment);
  if (model == kWidthConvolution) {
    // The convolution is built in the laboratory; like the other models, the width is
    // returned in the projectile's frame, and callers multiply it by gamma.
    const double E = gProjectile->GetEnergy();
    // Called for its side effect: the width is read from the global result it leaves, so the two
    // lines must stay in this order.
    ParallelMomentumDistribution(fragment, E, -1, 1.0);
    return gMomentumDistributionResult.sigma / GammaFromEnergy(E);
  }
  if (model != kWidthGoldhaber && model != kWidthMorrissey) return -1.0;

  const FragmentationSettings& s = gFragmentationSettings;
  double sigma0 = model == kWidthGoldhaber ? s.goldhaberSigma0 : s.morrisseySigma;
  if (corrections) {
    // The order matters: the Coulomb correction multiplies sigma0, whereas the particle-mass
    // correction adds an offset to the already scaled value.
    sigma0 = MomentumWidthCorrection(kCoulombWidthCorrection, sigma0, fragment, true);
    sigma0 = MomentumWidthCorrection(kParticleMassWidthCorrection, sigma0, fragment, true);
  }
  const double Mp = gProjectile->GetNuclearMass();
  const double removed = std::fabs(Mp - fragment.GetNuclearMass());
  // At least one mass unit counts as removed, so the width does not drop to 0 near the projectile.
  const double d = removed > 1 ? removed : 1.0;
  if (model == kWidthMorrissey) return sigma0 * std::sqrt(d);
  // Goldhaber, Phys. Lett. B 53 (1974) 306: independent nucleons drawn from
  // a Fermi sea, sigma^2 = sigma0^2 A_F (A_P - A_F) / (A_P - 1).
  const double m = Mp - 1 > 1 ? Mp - 1 : 1.0;
  return sigma0 * std::sqrt(fragment.GetA() * d / m);
}

double MomentumWidthCorrection(int kind, double sigma0, const Celement& fragment, bool respectOption) {
  if (kind != kCoulombWidthCorrection && kind != kParticleMassWidthCorrection) return sigma0;
  if (respectOption && gOptions->SigmaCorr[kind] == 0) return sigma0;
  if (kind == kParticleMassWidthCorrection)
    return std::max(sigma0 - 20 + (2.0 / 3.0) * gProjectile->GetNuclearMass(), 0.1);
  const double C = CoulombFactor(fragment, gTargetBlock->Material(), gProjectile->GetEnergy());
  // A Coulomb factor that is not positive has no usable root, so a tenth of sigma0 is taken.
  return C > 0 ? sigma0 * std::sqrt(C) : 0.1 * sigma0;
}

double GoldhaberWidthFactor(double Ap, double Af) {
  // Ap = 100 and Af = 50 give sqrt(50 x 50 / 99) = 5.02. Both floors of 1 keep the loss and the
  // divisor positive.
  return std::sqrt(Af * std::max(std::fabs(Ap - Af), 1.0) / std::max(Ap - 1, 1.0));
}

double GoldhaberWidth(double Ap, double Af) { return gFragmentationSettings.goldhaberSigma0 * GoldhaberWidthFactor(Ap, Af); }

double TransverseMomentumWidth(const Celement& fragment, bool skip, double& parallelWidth) {
  // With skip set, parallelWidth is left as the caller passed it.
  if (skip) return 0.0;
  parallelWidth = ParallelMomentumWidth(fragment, false);
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == kFusionResidue) return std::sqrt(2.0) * parallelWidth;
  // Without a loss of nucleons there is no deflection to add, and the two widths are equal.
  if (mechanism != kProjectileFragmentation || fragment.GetA() == gProjectile->GetA()) return parallelWidth;
  return DeflectedTransverseWidth(fragment, gFragmentationSettings.sigmaD, parallelWidth);
}

double DeflectedTransverseWidth(const Celement& fragment, double sigmaD, double parallelWidth) {
  const double Mp = gProjectile->GetNuclearMass();
  const double Mf = fragment.GetNuclearMass();
  const double q = gProjectile->GetA() > 1 && fragment.GetA() > 1 ? (Mf - 1) / (Mp - 1) : 1.0;
  // Mf = 50 and Mp = 100 give 0.5 x 49 / 99 = 0.247, so half the mass keeps about half of sigmaD.
  return std::sqrt(sigmaD * sigmaD * (Mf / Mp) * q + parallelWidth * parallelWidth);
}

double PrefragmentToFragmentWidth(const Celement& prefragment, const Celement& fragment, double s) {
  const double E = gProjectile->GetEnergy();
  if (E <= 0) return s;
  const double excitation = PrefragmentExcitation(*gFireball2, prefragment.GetA(), false, false, true);
  const double T = NuclearTemperature(prefragment, excitation, false);
  const double p1 = MomentumFromEnergy(1.0, T, 0.0);  // one nucleon of kinetic energy T
  // The recoils of the evaporated nucleons are independent, so their squares add to s squared;
  // with none evaporated the width stays s.
  const double spread = std::sqrt((prefragment.GetA() - fragment.GetA()) * p1 * p1 + s * s);
  // At equal energy per nucleon momentum goes with mass, so the width shrinks by the ratio of the
  // two momenta.
  return spread * NuclearMomentumFromEnergy(fragment, E) / NuclearMomentumFromEnergy(prefragment, E);
}

double FusionResidueMomentumWidth(const Celement& compound, const Celement& residue, double excitation) {
  if (excitation <= 0) return 0.0;
  const int steps = compound.GetA() - residue.GetA();
  if (steps <= 0) return 0.0;
  // The mass-excess difference is shared equally, so the same energy is charged to each step.
  const double delta = (compound.GetMassExcess() - residue.GetMassExcess()) / steps;
  const double targetRatio = residue.GetNAsDouble() / std::max(residue.GetZ(), 1);
  Celement current = compound;
  double sum = 0.0;
  for (int i = 0; i < steps; ++i) {
    // Removes a neutron while N/Z is above the residue's, else a proton, which steers the chain to
    // the residue. From Z = 50, N = 60 to Z = 48, N = 56 the six steps are n, n, p, n, p, n.
    const bool neutron = current.GetNAsDouble() / std::max(current.GetZ(), 1) > targetRatio;
    const Celement daughter(current.GetZ() - (neutron ? 0 : 1), current.GetN() - (neutron ? 1 : 0));
    excitation = ResidualThermalEnergy(daughter, excitation - delta);
    const double T = NuclearTemperature(current, excitation, false);
    const double Ad = daughter.GetA();
    // Adds the squared recoil velocity of this step in units of c; dividing by Ad twice makes late
    // steps on lighter nuclei count more.
    sum += T / (kAtomicMassUnitMeV * Ad * Ad);
    current = daughter;
  }
  // The root is a velocity over c, and the residue's mass in MeV turns it into MeV/c.
  return std::sqrt(sum) * residue.GetNuclearMass() * kAtomicMassUnitMeV;
}

}  // namespace zefa
