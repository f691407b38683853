#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/straggling_shapes.h"
#include "montecarlo/tests/ray_in_matter_fixture.h"
#include "montecarlo/tests/sample_peak_width.h"

namespace zefa {
namespace {

using testing::RayInMatterTest;
using testing::SampleFullWidthAtHalfMaximum;

// Bohr's energy-loss straggling (MeV) of an ion of charge z at E MeV/u through t mg/cm2 of
// an element (Z, A), with the relativistic factor (1 - beta^2/2) / (1 - beta^2):
// Omega^2 = 4 pi r_e^2 (m_e c^2)^2 N_A z^2 (Z/A) rho t = 0.1569 MeV^2 cm^2/g z^2 (Z/A) rho t.
double BohrStraggling(int z, double energy, int zTarget, double aTarget, double t) {
  const double gamma = 1 + energy / kAtomicMassUnitMeV;
  const double beta2 = 1 - 1 / (gamma * gamma);
  const double variance = 0.1569 * z * z * zTarget / aTarget * 0.001 * t * (1 - beta2 / 2) / (1 - beta2);
  return std::sqrt(variance);
}

class LayerEnergyStraggling : public RayInMatterTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    RayInMatterTest::SetUp();
    if (!gLandauSampler) {
      gLandauSampler = std::make_unique<distribution2P>(kLandauSamplerIntervals);
      BuildLandauSampler();
      ownSampler_ = true;
    }
  }
  void TearDown() override {
    if (ownSampler_) gLandauSampler.reset();
    RayInMatterTest::TearDown();
  }
  bool ownSampler_ = false;
};

// 42S of 133.9 MeV/u through 300 um of silicon (69.9 mg/cm2), kappa = xi / T_max ~ 18: the
// energy-loss spread of 16000 rays has the straggling of the layer as its standard deviation
// with the Gaussian per sub-step, and pi / (sqrt(2) 1.5) times it, that of the Moyal shape,
// with the asymmetric sample per layer, within 4 % of the calculation's width and within 8 %
// of Bohr's value (Z 16 is near its Bohr limit here). With either shape the peak is as wide
// at half maximum as the Gaussian of the straggling, 2 sqrt(2 ln 2) times it: within 5 %.
TEST_P(LayerEnergyStraggling, SpreadOfThickSiliconIsTheBohrStraggling) {
  gOptions->McStragEne = 1;
  gOptions->EnerStragShape = GetParam();
  const double sigmaPerWidth = GetParam() == kGaussianPerStep ? 1 : M_PI / std::sqrt(2.0) / 1.5;
  const Celement ion = Ion(16, 42);
  const Compound silicon = Element(14);
  constexpr double kEnergy = 133.9;
  constexpr double kThickness = 69.9;
  constexpr int kRays = 16000;
  const double mass = ion.GetNuclearMass();
  std::vector<double> losses;
  double sum = 0, squares = 0;
  for (int i = 0; i < kRays; ++i) {
    Start(kEnergy);
    if (ray_.TraverseLayer(ion, silicon, kThickness, false, false) < 0) continue;
    losses.push_back((kEnergy - ray_.energy) * mass);
    sum += ray_.energy;
    squares += ray_.energy * ray_.energy;
  }
  ASSERT_EQ(losses.size(), static_cast<std::size_t>(kRays));
  Moments energy;
  energy.From(sum, squares, kRays);
  const double spread = energy.sigma * mass / sigmaPerWidth;
  const double calculated = EnergyStraggling(ion, kEnergy, silicon, kThickness, -1, -1) * mass;
  const double bohr = BohrStraggling(16, kEnergy, 14, 28.0855, kThickness);
  EXPECT_NEAR(energy.mean / ResidualEnergy(ion, kEnergy, silicon, kThickness), 1, 1e-4);
  EXPECT_NEAR(spread / calculated, 1, 0.04) << spread << " MeV, calculated " << calculated;
  EXPECT_NEAR(spread / bohr, 1, 0.08) << spread << " MeV, Bohr " << bohr;
  const double peakWidth = SampleFullWidthAtHalfMaximum(losses);
  EXPECT_NEAR(peakWidth / (2 * std::sqrt(2 * std::log(2.0)) * calculated), 1, 0.05) << peakWidth << " MeV";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayerEnergyStraggling, ::testing::Values(kGaussianPerStep, kAsymmetricPerLayer));

}  // namespace
}  // namespace zefa
