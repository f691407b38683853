#include "reactions/compound_scattering.h"

#include <algorithm>
#include <cmath>

#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "deexcitation/reaction_new.h"

namespace zefa {
namespace {

constexpr double kGridUnit = 0.01;       // deg, the grid step of step factor 1
constexpr double kHalfBin = 0.005;       // deg, half the width of a probability bin
constexpr double kSmallestGrid = 2.0;    // deg, the grid reaches at least this far
constexpr double kGaussianCut = 1e-10;   // the Gaussian ends at its first value below this
constexpr double kSmallestSigma = 1e-5;  // deg
constexpr double kUnsetProbability = 1e30;
constexpr double kFallbackRatio = 1.5;   // fall of the tail before two points are known
constexpr double kGrazingTurn = 170.0;   // deg: above, a heavier ion takes its kinematic limit
constexpr double kSampledTail = 0.02;    // deg: smaller angles keep the mid-layer energy
constexpr int kFirstBranch = 0;
constexpr int kEjectile = 0;

}  // namespace

RuthDistr::RuthDistr(const Celement& ionNucleus, double E, const Compound& material, double layerThickness,
                     double maxWanted, double factor)
    : Compound(material), energy(E), thickness(layerThickness), stepFactor(factor) {
  status = Build(ionNucleus, maxWanted);
}

int RuthDistr::Build(const Celement& ionNucleus, double maxWanted) {
  if (!(stepFactor >= 1 && stepFactor <= 10)) return kRuthBadStepFactor;
  if (!(energy > 0)) return kRuthNoEnergy;
  if (!(thickness > 0)) return kRuthNoThickness;
  ion = std::make_unique<Celement>(ionNucleus);
  SetThickness(thickness, kMgPerCm2Effective);
  if (!(ResidualEnergy(*ion, energy, *this, thickness) > 0)) return kRuthIonStops;
  midEnergy = ResidualEnergy(*ion, energy, *this, thickness / 2);

  const double straggling = 2.0 * AngularStraggling(*ion, midEnergy, *this, thickness / 2, -1) * kMradToDegPrecise;
  if (!(straggling > 0)) return kRuthNoStraggling;
  sigma = std::max(std::sqrt(2.0) * straggling, kSmallestSigma);

  for (int i = 0; i < kMaxComponents; ++i) SetUpComponent(i);

  // Components not in use keep the limit 180 and do not widen the grid.
  double widest = kSmallestGrid;
  for (int i = 0; i < kMaxComponents; ++i)
    if (kinematics[i]) widest = std::max(widest, angleLimit[i]);
  maxAngle = std::min(widest, maxWanted);
  minAngle = 0;
  const int n = static_cast<int>(maxAngle / (kGridUnit * stepFactor)) + 1;
  gaussian = std::make_unique<distribution>(minAngle, maxAngle, n, "deg", "Gauss");
  total = std::make_unique<distribution>(minAngle, maxAngle, n, "deg", "Total");
  FillGaussian();

  for (int j = 0; j < kMaxComponents; ++j) {
    if (!kinematics[j]) continue;
    FillTail(j);
    tailSum += tailProbability[j];
  }

  for (int k = 0; k <= n; ++k) total->SetValue(k, std::max(total->GetValue(k), gaussian->GetValue(k)));
  totalIntegral = total->IntegralSimpson();
  total->NormalizeIntegral(1.0);
  return tailSum > 0 ? kRuthUsable : kRuthNoTail;
}

void RuthDistr::SetUpComponent(int i) {
  maxLabAngle[i] = 180.0;
  angleLimit[i] = 180.0;
  grazingLabAngle[i] = kAbsentValue;
  if (!IsComponentUsed(i)) return;

  const Celement& nucleus = GetComponent(i);
  kinematics[i] = std::make_unique<ReactionCinematiqueDistribution>(midEnergy, *ion, 0, nucleus, 0, *ion, 0,
                                                                    nucleus, 0, false);
  kinematics[i]->SetAreaDensity(AtomsPerMillibarn() * GetComponentFraction(i));
  kinematics[i]->SetScale(1.0);
  const ReactionNew reaction(*ion, nucleus, midEnergy, true);

  maxLabAngle[i] = kinematics[i]->maxFragAngle;
  grazingLabAngle[i] = reaction.grazingAngle > kGrazingTurn && ion->GetA() > nucleus.GetA()
                           ? kinematics[i]->maxFragAngle
                           : kinematics[i]->AngularWeight(reaction.grazingAngle, kEjectile);
  angleLimit[i] = std::min(maxLabAngle[i], grazingLabAngle[i]);
  ++componentCount;
}

void RuthDistr::FillGaussian() {
  const double A = 2.0 / (std::sqrt(2.0 * kPi) * sigma);
  const double B = 1.0 / (2.0 * sigma * sigma);
  for (int k = 0; k <= gaussian->GetN(); ++k) {
    const double x = gaussian->GetX(k);
    const double value = A * std::exp(-B * x * x);
    if (value < kGaussianCut) break;
    gaussian->SetValue(k, value);
  }
  gaussIntegral = gaussian->IntegralSimpson();
}

// The single-scattering tail of component j: the probability of every 0.01-degree
// bin beyond half the Gaussian width, made to fall with the angle, and the energy
// the ion keeps at that angle. Bins beyond the full width that rise above the
// Gaussian count into the tail.
void RuthDistr::FillTail(int j) {
  ReactionCinematiqueDistribution& pair = *kinematics[j];
  probability[j] = std::make_unique<distribution>(minAngle, maxAngle, total->GetN(), "deg", "Prob");
  energyAtAngle[j] = std::make_unique<distribution>(minAngle, maxAngle, total->GetN(), "MeV/u", "Energy");
  tailProbability[j] = 0;
  double P = kUnsetProbability, Q = kUnsetProbability;
  for (int k = 0; k <= total->GetN(); ++k) {
    const double x = total->GetX(k), lo = x - kHalfBin, hi = x + kHalfBin;
    double density = kAbsentValue, energyThere = kAbsentValue;
    if (lo <= 0) {
      energyThere = midEnergy;
    } else if (hi < angleLimit[j]) {
      double p = pair.ScatteringProbabilityLab(lo, hi, 360.0, kFirstBranch, 0);
      if (p > 0 && p > P) p = P / (k >= 2 && P > 0 ? Q / P : kFallbackRatio);
      if (p > 0) {
        Q = P;
        P = p;
      }
      const double d = 100.0 * p;
      energyThere = d > 0 ? pair.EnergyAtLabAngle(x, kEjectile, kFirstBranch) : midEnergy;
      if (lo > sigma / 2) {
        if (d > gaussian->GetValue(k) && lo > sigma) {
          tailProbability[j] += p;
          total->AddValue(k, d);
        }
        if (d > 0) density = d;
      }
    }
    probability[j]->PutValue(k, density);
    energyAtAngle[j]->PutValue(k, energyThere);
  }
}

void RuthDistr::PrepareSampler(int n) {
  sampler.reset();
  if (!total) return;
  sampler = std::make_unique<distribution2P>(std::max(n, total->GetN()), 0.0, total->HighX(), 2, false, *total);
}

double RuthDistr::SampleAngle(double& energyOut) {
  if (!sampler) return kAbsentValue;
  const double theta = sampler->Sample();
  energyOut = midEnergy;
  if (theta > kSampledTail) {
    double largest = 0;
    for (const auto& table : energyAtAngle) {
      if (table) largest = std::max(largest, table->Interpolate(theta, kInterpolateLinear, false));
    }
    energyOut = largest;
  }
  return theta * kDegToRadPrecise;
}

}  // namespace zefa
