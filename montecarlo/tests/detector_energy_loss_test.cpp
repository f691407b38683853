// The energy loss of the setting fragment in the default experiment's detector: the spreads
// of the results report (the fragment trace's standard deviations) against the Monte Carlo's
// peak, with each of the program's straggling shapes.

#include <cmath>
#include <random>
#include <vector>

#include "beamline/fragment_trace.h"
#include "beamline/matter_blocks.h"
#include "beamline/transport_services.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/numeric_helpers.h"
#include "matter/residual_energy.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "montecarlo/tests/sample_peak_width.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;
using testing::SampleFullWidthAtHalfMaximum;

struct StragglingShapeCase {
  int shape;
  double widerFrom, widerTo;  // the peak's width at half maximum over the report's Gaussian's
};

class DetectorEnergyLossTest : public MonteCarloRunTest,
                               public ::testing::WithParamInterface<StragglingShapeCase> {};

// The Monte Carlo's loss peak is as wide at half maximum, within 5 %, as the report's
// spreads of the layer folded with the losses of the energies that reach it: its straggling
// in the run's shape and the rest (thickness, resolution) as a Gaussian. Against the
// report's Gaussian of the whole spread the peak is wider: the flat top of the energies the
// slits let through widens it, and the Moyal's tail more. Over 20 seeds (of the run and of
// the test's generator) of these 16000 events the ratio was 1.087 +- 0.018 (1.061-1.123)
// with the Moyal shape and 1.024 +- 0.014 (0.993-1.052) with the Gaussian; the bands are
// the means +- 3 standard deviations.
TEST_P(DetectorEnergyLossTest, MonteCarloPeakIsAsWideAsTheReportsSpread) {
  const StragglingShapeCase& shape = GetParam();
  gOptions->EnerStragShape = shape.shape;
  auto* detector = static_cast<BLOCK_Compound*>(Block(kMaterialBlock, 1));
  ASSERT_NE(detector, nullptr);
  const Compound& material = detector->Material();
  const double thickness = material.GetEffectiveMassThickness();
  ASSERT_GT(thickness, 0);
  const int Z = DefaultExperiment::kSettingZ, N = DefaultExperiment::kSettingN;
  gSelectedNucleus->SetZNQ(Z, N, Z);
  CalculateNucleusRate(1);
  const int index = FindResult(Creglage(Z, N, Z), kMatchNucleus, 0);
  ASSERT_GE(index, 0);
  // The report's trace of the calculated fragment.
  const Ccalc& entry = *gResults[index];
  Creglage nucleus;
  nucleus.Assign(entry);
  FragmentTrace trace;
  trace.nucleus = &nucleus;
  trace.mechanism = entry.GetMechanism();
  trace.inEnergy = entry.GetResult(kSlotEnergyAfterTarget);
  trace.inEnergySigma = entry.GetResult(kSlotEnergyDeviation);
  trace.detectors.dEDetector = trace.detectors.referenceBlock = detector;
  TraceFragment(trace);
  const double mass = nucleus.GetNuclearMass();
  const double straggling = trace.lastEnergyStraggling * mass;
  ASSERT_GT(straggling, 0);
  ASSERT_GT(trace.dESigma, straggling);

  MC_TransPlot run(Setting(), 0, At(12, detector), At(12, detector));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  // The report's straggling in the run's shape, mean 0 (test's own generator: -ln z^2 of a
  // standard normal z has the Moyal density in lambda), and its other spreads of the layer.
  std::mt19937_64 generator(7);
  std::normal_distribution<double> normal;
  auto straggle = [&] {
    const double z = normal(generator);
    if (shape.shape == kGaussianStragglingShape) return z * straggling;
    return (-std::log(z * z) - 0.5772156649 - std::log(2.0)) * straggling / 1.5;
  };
  const double layer = std::sqrt(Square(trace.dESigmaNoLines) - Square(straggling));
  std::vector<double> losses, expected;
  for (int i = 0; i < 16000; ++i) {
    double x = 0, y = 0;
    if (run.TransportEvent(x, y) != 1) continue;
    const RayQuantities& q = *run.QuantitiesAt(detector);
    const double entrance = q[7] + q[12] / mass;
    losses.push_back(x);
    const double mean = mass * (entrance - ResidualEnergy(nucleus, entrance, material, thickness));
    for (int k = 0; k < 4; ++k) expected.push_back(mean + straggle() + layer * normal(generator));
  }
  ASSERT_GT(losses.size(), 14000u);
  const double monteCarlo = SampleFullWidthAtHalfMaximum(losses);
  EXPECT_NEAR(monteCarlo / SampleFullWidthAtHalfMaximum(expected), 1, 0.05);
  const double peak = monteCarlo / (2 * std::sqrt(2 * std::log(2.0)) * trace.dESigma);
  EXPECT_GT(peak, shape.widerFrom);
  EXPECT_LT(peak, shape.widerTo);
}

INSTANTIATE_TEST_SUITE_P(StragglingShapes, DetectorEnergyLossTest,
                         ::testing::Values(StragglingShapeCase{kMoyalStragglingShape, 1.035, 1.14},
                                           StragglingShapeCase{kGaussianStragglingShape, 0.98, 1.07}));

}  // namespace
}  // namespace zefa
