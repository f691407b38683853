// Depth distributions of stopped fragments in a matter layer, fed by a
// transport that hands a narrow energy distribution to the layer.

#include "engine/range_distributions.h"

#include <gtest/gtest.h>

#include "beamline/block_kinds.h"
#include "beamline/transport_services.h"
#include "engine/implantation_distribution.h"
#include "engine/rate_at_block.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "matter/range_table.h"

namespace zefa {
namespace {

// Shared by the transport and MeanRange(): the thickness cases hold only while both use the same
// energy.
constexpr double kLayerEnergy = 50.0;  // MeV/u

// Every block's exit momentum: a Gaussian of 0.2 % around the momentum of
// the fragment at kLayerEnergy.
class NarrowEnergyTransport : public TransportServices {
 public:
  double SettingNucleusMomentum() override { return 0; }
  // Fills the exit momentum of the whole line, so the layer finds its input whichever block it
  // reads it from. The limits of 1 % on either side are five widths of 0.2 %. The return value is
  // 1 even when nothing arrives; the missing input shows only in the untouched distributions.
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct*, distrFour*, bool, bool) override {
    if (!arrives) return 1;
    const double p = NucleusMomentumFromEnergy(nucleus, kLayerEnergy, 0);
    for (BLOCK* b = gFirstBlock; b; b = b->Next()) b->ExitMomentum()->SetGaussian(-0.01 * p, 0.01 * p, p, 0.002 * p);
    return 1;
  }
  void TraceFragment(FragmentTrace&) override {}

  bool arrives = true;  // false: the layer's input stays empty
};

class RangeDistributionsTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(4, 100.0, kMgPerCm2);
    gStripperBlock->Material() = Compound(4, 1.0, kMgPerCm2);
    layer_ = static_cast<BLOCK_Compound*>(Add(kMaterialBlock));
    LayOut();
    auto transport = std::make_unique<NarrowEnergyTransport>();
    transport_ = transport.get();
    // Ownership passes to the installed services here. The raw pointer kept above stays usable
    // until TearDown installs null.
    InstallTransportServices(std::move(transport));
    Ccalc entry = testing_fixtures::Fragment(16, 20);
    entry.SetResult(kSlotTargetCrossSection, 2.0);
    // Gives each result column of the line a transmission of 0.8, so that the rate at the layer is
    // positive. The columns are read after LayOut, with the layer already in the line.
    for (BLOCK* b = gFirstBlock; b; b = b->Next())
      for (int k = 0; k < b->ResultColumns(); ++k) entry.SetResult(b->FirstResultColumn() + k, 0.8);
    testing_fixtures::Store(entry);
  }
  void TearDown() override {
    InstallTransportServices(nullptr);
    RegistryLineTest::TearDown();
  }
  // Starts from a fresh aluminium material, so a unit or thickness set earlier does not carry
  // over.
  void SetLayer(double thickness, int unit = kMgPerCm2) {
    layer_->Material() = Compound(13, 1.0, kMgPerCm2);
    layer_->Material().SetThickness(thickness, unit);
  }
  // Needs the entry that SetUp registers, since it takes the nucleus from gResults[0]. The result
  // is used as a thickness in mg/cm2.
  static double MeanRange() { return Range(*gResults[0], kLayerEnergy, Compound(13, 1.0, kMgPerCm2)); }

  BLOCK_Compound* layer_ = nullptr;
  NarrowEnergyTransport* transport_ = nullptr;
};

TEST_F(RangeDistributionsTest, FractionStoppedFollowsTheLayerThickness) {
  struct Case {
    const char* name;
    double rangeFactor;
    int straggling;
    double fraction;
    double tolerance;
  };
  // The layer is rangeFactor times the mean range thick. At 10 everything stops and at 0.1 nothing
  // does, both exactly; at 1 the layer ends in the middle of the range distribution, so about half
  // stops, whichever way the straggling width is taken.
  const Case cases[] = {
      {"much thicker", 10.0, 1, 1.0, 0},
      {"much thinner", 0.1, 1, 0.0, 0},
      {"range of the mean, one width", 1.0, 0, 0.5, 0.05},
      {"range of the mean, widths per point", 1.0, 1, 0.5, 0.05},
  };
  for (const Case& c : cases) {
    SetLayer(c.rangeFactor * MeanRange());
    const RangeDistributionPlot plot = ComputeRangeDistributions(*layer_, 1, c.straggling);
    ASSERT_EQ(plot.curves.size(), 1u);
    const RangeDistributionCurve& curve = plot.curves[0];
    EXPECT_NEAR(curve.fraction, c.fraction, c.tolerance) << c.name;
    if (c.fraction == 1.0) {
      EXPECT_EQ(curve.legend, gResults[0]->GetText(10) + ": 100.0%") << c.name;
    }
    if (c.fraction == 0.0) {
      EXPECT_EQ(curve.weight, 0) << c.name;
      EXPECT_EQ(curve.legend, gResults[0]->GetText(10) + ": 0.0%") << c.name;
      // With nothing stopped there is no depth curve to examine, so the shape checks are skipped.
      continue;
    }
    // The scaled curve holds the stopped rate; its depths lie in the layer.
    const double rate = RateAtBlock(layer_, 0, false);
    ASSERT_GT(rate, 0);
    // The curve itself peaks at 1 and the weight carries the scale, so weight times area has to
    // give the stopped rate, fraction x rate.
    EXPECT_NEAR(curve.weight * curve.curve->IntegralSimpson(), curve.fraction * rate, 1e-6 * rate) << c.name;
    EXPECT_NEAR(curve.curve->MaxValue(), 1.0, 1e-12) << c.name;
    EXPECT_GE(curve.curve->LowX(), 0) << c.name;
    EXPECT_LE(curve.curve->HighX(), plot.depth * (1 + 1e-12)) << c.name;
    // With a single curve the largest and the smallest weight are both its own.
    EXPECT_EQ(plot.largestWeight, curve.weight);
    EXPECT_EQ(plot.smallestWeight, curve.weight);
  }
}

TEST_F(RangeDistributionsTest, DepthsInMicronScaleWithTheDensity) {
  SetLayer(10.0 * MeanRange());
  // The thickness is set in mg/cm2 first and then converted, so the layer remains ten ranges thick
  // and everything stops.
  layer_->Material().SetUnit(kMicron);
  layer_->Material().RecomputeThickness();
  distribution curve(-1.0, 0.0, 64);
  double rate = 0;
  EXPECT_EQ(ImplantationDistribution(*layer_, 0, curve, rate, false, false, 1), 1.0);
  // 1 mg/cm2 is 10 / density micron with the density in g/cm3: 27 mg/cm2 at 2.7 g/cm3 is 100
  // micron.
  const double micron = MeanRange() * 10 / layer_->Material().GetDensity();
  EXPECT_NEAR(curve.Mean(), micron, 0.02 * micron);
}

TEST_F(RangeDistributionsTest, NothingArrivingStopsNothing) {
  SetLayer(10.0 * MeanRange());
  transport_->arrives = false;
  const RangeDistributionPlot plot = ComputeRangeDistributions(*layer_, 1, 1);
  // The plot still has its curve when the layer's input is empty; only its fraction and weight are
  // zero.
  EXPECT_EQ(plot.curves[0].fraction, 0.0);
  EXPECT_EQ(plot.curves[0].weight, 0.0);
  EXPECT_EQ(plot.largestWeight, 0.0);
}

TEST_F(RangeDistributionsTest, NoThicknessKeepsTheEnergyDistribution) {
  SetLayer(0.0);
  distribution curve(-1.0, 0.0, 64);
  double rate = 0;
  // Without thickness the stopped fraction is 0, yet the rate is filled in and the curve holds
  // energies around 50 MeV/u. A caller must not read it as depths.
  EXPECT_EQ(ImplantationDistribution(*layer_, 0, curve, rate, false, false, 1), 0.0);
  EXPECT_GT(rate, 0);
  EXPECT_NEAR(curve.Mean(), kLayerEnergy, 0.5);
}

}  // namespace
}  // namespace zefa
