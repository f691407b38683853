#pragma once
// RuthDistr: the angular distribution of ions after a layer of a compound. The
// Gaussian core of multiple scattering (angular straggling) is joined with the
// single Rutherford scattering tail on every component, and the ion's energy is
// kept as a function of the laboratory scattering angle. Angles in degrees on a
// grid from 0 with steps of 0.01 x the step factor; energies in MeV/u;
// thicknesses in mg/cm2 along the path.

#include <array>
#include <memory>

#include "foundation/compound.h"
#include "numerics/distribution.h"
#include "numerics/random_sampler.h"
#include "reactions/two_body_tables.h"

namespace zefa {

// Build status of a RuthDistr.
enum RuthDistrStatus : int {
  kRuthUsable = 1,
  kRuthNoEnergy = -1,
  kRuthNoThickness = -2,
  kRuthIonStops = -3,
  kRuthNoStraggling = -4,
  kRuthNoTail = -5,
  kRuthBadStepFactor = -7,
};

class RuthDistr : public Compound {
 public:
  // Builds everything for the ion at E MeV/u through `thickness` of the material,
  // on a grid up to at most maxWanted degrees; check GetStatus afterwards.
  RuthDistr(const Celement& ion, double E, const Compound& material, double thickness, double maxWanted,
            double stepFactor);

  int GetStatus() const { return status; }
  // Element of component i.
  const Celement& ComponentNucleus(int i) const { return GetComponent(i); }
  // (Re)builds the sampler of `total` on at least n points.
  void PrepareSampler(int n);
  // A random scattering angle (rad) with the ion's energy there (MeV/u); -777
  // before PrepareSampler, energy untouched.
  double SampleAngle(double& energyOut);

  std::unique_ptr<Celement> ion;
  std::array<std::unique_ptr<ReactionCinematiqueDistribution>, kMaxComponents> kinematics;
  // Single-scattering density per degree; -777 where not computed.
  std::array<std::unique_ptr<distribution>, kMaxComponents> probability;
  std::unique_ptr<distribution> gaussian;
  std::unique_ptr<distribution> total;  // integral 1
  // Energy per nucleon after scattering to the angle; -777 beyond the angle limit.
  std::array<std::unique_ptr<distribution>, kMaxComponents> energyAtAngle;
  double midEnergy = 0;
  double energy = 0;
  double thickness = 0;
  int componentCount = 0;
  double maxAngle = 0;
  double minAngle = 0;
  double sigma = 0;
  std::array<double, kMaxComponents> grazingLabAngle{};
  std::array<double, kMaxComponents> maxLabAngle{};
  std::array<double, kMaxComponents> angleLimit{};
  std::array<double, kMaxComponents> tailProbability{};
  double tailSum = 0;
  double gaussIntegral = 0;
  double totalIntegral = 0;
  double stepFactor = 1;
  std::unique_ptr<distribution2P> sampler;
  int status = kRuthUsable;

 private:
  int Build(const Celement& ionNucleus, double maxWanted);
  void SetUpComponent(int i);
  void FillGaussian();
  void FillTail(int j);
};

}  // namespace zefa
