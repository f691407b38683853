/*
 * Turns the mass of a prefragment, or the nucleons abraded from the projectile, into a mean
 * excitation energy and a width. The entries that take a nucleus pass its numbers to those that
 * take A or A and Z, where the work is done. The models share the one excitation distribution held
 * by the Fireball, so a later fill replaces an earlier one and the moments must be read before the
 * next call. The geometric model depends on the Fireball being located at the wanted mass first,
 * and its cross section on two such locations in a row.
 */
#include "deexcitation/prefragment_excitation.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/excitation_corrections.h"
#include "deexcitation/fireball.h"
#include "numerics/guarded_exp.h"
#include "foundation/constants.h"
#include "foundation/model_ranges.h"
#include "foundation/projectile.h"

namespace zefa {

namespace {

double Evaluate(const CoefficientTriple& c, double x) { return c[0] + c[1] * x + c[2] * x * x; }

// The isobar rule of the hole models: same A as the projectile, other Z.
int PrefragmentMass(int A, int Z) {
  // Without this an isobar would count as zero abraded nucleons. For a projectile with A = 48 and
  // Z = 20, A = 48 with Z = 19 becomes 47, so n = 1, while the projectile itself keeps 48.
  return A == gProjectile->GetA() && Z != gProjectile->GetZ() ? A - 1 : A;
}

// [max(mean - 7 sigma, 0.001), mean + 3 sigma]
void SetExcitationGaussian(distribution& d, double mean, double sigma) {
  // The lower edge stays positive however wide the Gaussian is: mean 53.2 and sigma 19.2 give
  // 0.001 to 110.8.
  d.SetGaussianRange(std::max(mean - 7 * sigma, 0.001), mean + 3 * sigma, mean, sigma);
}

// Mean and rms width of the excitation distribution, thermalized first with thermal.
void MomentsOrThermalization(Fireball& fireball, int A, double& mean, double& sigma, bool thermal) {
  if (thermal) {
    ThermalizationCorrection(fireball, A, mean, sigma);
    return;
  }
  // The moments come from the tabulated distribution, so the caller must have filled it just
  // before.
  mean = fireball.Excitation().RecomputeMean();
  sigma = fireball.Excitation().RecomputeSigma();
}

}  // namespace

void PrefragmentSettings::SetDefaults(PrefragmentSettings& settings) {
  settings.energyByPrefragmentMass = {0, 3.0, 0};
  settings.widthByPrefragmentMass = {0, 2.0, 0};
  settings.energyByAbradedMass = {0, 13.3, 0};
  settings.widthByAbradedMass = {0, 9.6, 0};
}

double PrefragmentExcitation(Fireball& fireball, int A, bool force, bool fill, bool refresh, bool thermal) {
  // Locate has to come first: the surface and friction energy read below belong to the mass it was
  // last given.
  fireball.Locate(A, force, refresh);
  LocatedPrefragment& located = fireball.Located();
  const double excitation = located.surface * fireball.Settings().surfaceCoefficient + located.frictionEnergy;
  double n = std::fabs(fireball.Projectile().GetAAsDouble() - A);
  // Keeps the width above zero for the projectile mass itself: 0.001 with a coefficient of 9.6
  // gives about 0.30 MeV.
  if (n == 0) n = 0.001;
  located.sigma = std::sqrt(n) * fireball.Settings().sigmaCoefficient;
  if (fill) SetExcitationGaussian(fireball.Excitation(), excitation, located.sigma);
  if (thermal) {
    // The corrected moments stay local; the value returned is the excitation before the
    // correction.
    double mean = 0, sigma = 0;
    ThermalizationCorrection(fireball, A, mean, sigma);
  }
  return excitation;
}

double PrefragmentExcitationDistribution(Fireball& fireball, double A, double& eLow, double& eHigh,
                                         bool refresh) {
  const int mass = static_cast<int>(A);
  eHigh = PrefragmentExcitation(fireball, mass, false, false, refresh, true);
  const LocatedPrefragment& located = fireball.Located();
  // Copied by value, because located refers to the Fireball's own record and the next call moves
  // it to A + 1.
  const double b1 = located.surface > 0 || A == 1 ? located.impactParameter : 0.0;
  if (b1 <= 0) return 0.0;
  eLow = PrefragmentExcitation(fireball, static_cast<int>(A + 1), false, false, refresh, true);
  const double b2 = located.impactParameter;
  // Area of the ring between the two impact parameters: b1 = 5 and b2 = 5.2 fm give about 64 mb.
  double sigma = kPi * (b2 * b2 - b1 * b1) * 10;  // fm^2 to mb
  const double factor = gExcitationModelOptions.abrasionFactor;
  if (kAbrasionFactorRange.Contains(factor)) sigma *= factor;
  return sigma;
}

void PrefragmentHoleDistribution(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma,
                                 const PrefragmentSettings* settings, bool thermal) {
  ParametrisedExcitation(fireball, nucleus.GetA(), nucleus.GetZ(), mean, sigma, settings, thermal);
}

void ParametrisedExcitation(Fireball& fireball, int A, int Z, double& mean, double& sigma,
                            const PrefragmentSettings* settings, bool thermal) {
  const PrefragmentSettings& s = settings != nullptr ? *settings : gPrefragmentSettings;
  A = PrefragmentMass(A, Z);
  const int n = static_cast<int>(std::fabs(gProjectile->GetA() - A));
  // Mode 1 compares the Z passed in, mode 2 the mass after the isobar rule. Below the threshold,
  // or in another mode, the coefficients in the prefragment mass apply.
  const bool byAbradedMass =
      s.mode == 0 || (s.mode == 1 && Z >= s.zThreshold) || (s.mode == 2 && A >= s.aThreshold);
  if (byAbradedMass) {
    // The default coefficients give a mean of 53.2 and a sigma of 19.2 MeV for n = 4, as the width
    // is evaluated at sqrt(n).
    mean = Evaluate(s.energyByAbradedMass, n);
    sigma = Evaluate(s.widthByAbradedMass, std::sqrt(static_cast<double>(n)));
  } else {
    mean = Evaluate(s.energyByPrefragmentMass, A);
    sigma = Evaluate(s.widthByPrefragmentMass, std::sqrt(static_cast<double>(A)));
  }
  SetExcitationGaussian(fireball.Excitation(), mean, sigma);
  if (thermal) ThermalizationCorrection(fireball, A, mean, sigma);
}

void PrefragmentShellHoleEnergy(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma,
                                double depth, bool thermal) {
  // The isobar rule is applied here since HoleModelExcitation sees no Z; a direct caller of that
  // function must apply it beforehand.
  HoleModelExcitation(fireball, PrefragmentMass(nucleus.GetA(), nucleus.GetZ()), mean, sigma, depth, thermal);
}

void HoleModelExcitation(Fireball& fireball, int A, double& mean, double& sigma, double depth, bool thermal) {
  if (depth == -1) depth = gExcitationModelOptions.holeDepth;
  const int n = static_cast<int>(std::fabs(gProjectile->GetA() - A));
  distribution& excitation = fireball.Excitation();
  fireball.HoleModel().Fill(n, depth, excitation);
  MomentsOrThermalization(fireball, A, mean, sigma, thermal);
}

void PrefragmentConvolution(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma, double T,
                            bool thermal) {
  ExponentialExcitation(fireball, nucleus.GetA(), nucleus.GetZ(), mean, sigma, T, thermal);
}

void ExponentialExcitation(Fireball& fireball, int A, int Z, double& mean, double& sigma, double T, bool thermal) {
  if (T == -1) T = gExcitationModelOptions.meanTemperature;
  // Also catches a setting that is not positive; T is a divisor below.
  if (T <= 0) T = 1.0;
  A = PrefragmentMass(A, Z);
  const int n = static_cast<int>(std::fabs(gProjectile->GetA() - A));
  // The gamma distribution has mean n T and width T sqrt(n), which these coefficients reproduce: n
  // = 64 and T = 13 give 832 and 104 MeV. A is already adjusted, so the isobar rule in the callee
  // does not lower it twice.
  if (n > 60) {
    PrefragmentSettings gaussian;
    PrefragmentSettings::SetDefaults(gaussian);
    gaussian.mode = 0;
    gaussian.energyByAbradedMass = {0, T, 0};
    gaussian.widthByAbradedMass = {0, T, 0};
    ParametrisedExcitation(fireball, A, Z, mean, sigma, &gaussian, thermal);
    return;
  }
  const double lowest = n <= 2 ? 0.001 : n <= 5 ? 0.01 : 0.1;
  distribution& excitation = fireball.Excitation();
  // The upper edge is three times the mean n T: 156 MeV for n = 4 and T = 13.
  excitation.SetRange(lowest, 3 * n * T);
  long double factorial = 1;
  // Stops before n and so yields (n - 1)!, the norm of the gamma distribution: 24 for n = 5.
  for (int k = 2; k < n; ++k) factorial *= k;
  for (int i = 0; i <= excitation.GetN(); ++i) {
    const double E = excitation.GetX(i);
    double rho = SafeExp(-E / T) / (T * static_cast<double>(factorial));
    // For n = 1 the power is 1 and the shape is a plain exponential.
    if (n >= 2) rho *= std::pow(E / T, n - 1);
    excitation.SetValue(i, rho);
  }
  MomentsOrThermalization(fireball, A, mean, sigma, thermal);
}

}  // namespace zefa
