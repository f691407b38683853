/*
 * Follows the block plots from the item id to the finished panels: an id is decoded into a kind
 * and a block, the registered fragments are transported, and their curves come back normalised to
 * a peak of 1 with a scale kept beside them. Curve integral times scale has to equal the rate at
 * the block times the factors that belong to that panel. A transport double writes Gaussians into
 * the blocks and the registry holds invented block factors, so the expected yields are known.
 * Titles, slit markers, the yield gate and entries without a curve are covered as well.
 */
#include "engine/block_distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "beamline/block_kinds.h"
#include "beamline/transport_services.h"
#include "engine/rate_at_block.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "settings/plot_options.h"

namespace zefa {
namespace {

// Fills every block's distributions with Gaussians and reports the fragment
// as carried, except fragments of the given Z.
class FillingTransport : public TransportServices {
 public:
  double SettingNucleusMomentum() override { return 0; }
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct*, distrFour*, bool, bool) override {
    mechanisms.push_back(gOptions->MainMechanism);
    // The return comes before the filling, so the blocks still hold the distributions of the
    // fragment transported before this one.
    if (nucleus.GetZ() == lostZ) return kAbsentValue;
    // The centre depends on fragment and block: Z = 16 starts at 1.6 in the first block and is 0.5
    // higher in the next. The entrance momentum follows, with 8000 + 100 * 1.6 = 8160 MeV/c in the
    // first block.
    double shift = nucleus.GetZ() * 0.1;
    for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
      for (int p = 0; p < 2; ++p) {
        BLOCK_Component& c = b->Plane(p);
        c.positions->SetGaussian(-20, 20, shift, 3);
        c.centredPositions->SetGaussian(-10, 10, shift, 2);
        c.angles->SetGaussian(-30, 30, -shift, 5);
      }
      b->EntranceMomentum()->SetGaussian(-200, 200, 8000 + 100 * shift, 40);
      b->ExitMomentum()->SetGaussian(-200, 200, 7900 + 100 * shift, 40);
      shift += 0.5;
    }
    return 1;
  }
  void TraceFragment(FragmentTrace&) override {}

  int lostZ = -1;
  std::vector<int> mechanisms;
};

// Target, stripper, a material layer (position 2), a Fit block, D1 (position
// 3), a gas-filled separator (4) and a drift (5).
class BlockDistributionsTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(4, 100.0, kMgPerCm2);
    gStripperBlock->Material() = Compound(4, 1.0, kMgPerCm2);
    layer_ = Add(kMaterialBlock);
    static_cast<BLOCK_Compound*>(layer_)->Material() = Compound(13, 50.0, kMgPerCm2);
    // The Fit block gets no position number, which is why the dipole behind it is at 3.
    Add(kFitBlock);
    dipole_ = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
    separator_ = Add(kGasFSBlock);
    drift_ = AddDrift(1.0);
    LayOut();
    auto transport = std::make_unique<FillingTransport>();
    transport_ = transport.get();
    InstallTransportServices(std::move(transport));
    // The global pointer refers to a member of the fixture, so TearDown has to clear it before the
    // fixture goes.
    gPlotOptions = &plotOptions_;
  }
  void TearDown() override {
    gPlotOptions = nullptr;
    InstallTransportServices(nullptr);
    RegistryLineTest::TearDown();
  }

  // A fragment with the block factors of every block: transmission 0.7,
  // X space 0.8, Y space 0.9, X angular 0.6, Y angular 0.5.
  void Register(int Z, int N, int mechanism, double crossSection) {
    Ccalc entry = testing_fixtures::Fragment(Z, N, mechanism);
    entry.SetResult(kSlotTargetCrossSection, crossSection);
    for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
      if (b->FirstResultColumn() < 0) continue;
      const double factors[] = {0.7, 0.8, 0.9, 0.6, 0.5};
      for (int k = 0; k < 5 && k < b->ResultColumns(); ++k) entry.SetResult(b->FirstResultColumn() + k, factors[k]);
    }
    testing_fixtures::Store(entry);
  }
  BlockDistributionPlot Plot(int kind, int position) {
    const std::optional<BlockPlotRequest> request = DecodeBlockPlotId(BlockPlotId(kind, position));
    EXPECT_TRUE(request.has_value());
    return ComputeBlockDistributions(*request, gLastResultIndex + 1);
  }

  BLOCK* layer_ = nullptr;
  BLOCK_Optic* dipole_ = nullptr;
  BLOCK* separator_ = nullptr;
  BLOCK* drift_ = nullptr;
  FillingTransport* transport_ = nullptr;
  PlotOptions plotOptions_;
};

TEST_F(BlockDistributionsTest, ItemIdsNameTheKindAndTheBlock) {
  struct Case { int id; int kind; const BLOCK* block; int plots; };
  // An id ends in the position plus one, so 38303 is position 2. The decoder may change what was
  // asked for: X space, energy or momentum at a block with matter can become the matter variant,
  // which has its own number of plots.
  const Case cases[] = {
      {36801, kAngularKind, gStripperBlock, 4},           // Angular > Target shows the stripper
      {37301, kMatterXKind, gTargetBlock, 2},             // X space at the target: the matter view
      {37302, kMatterXKind, gStripperBlock, 2},
      {38301, kMomentumKind, gStripperBlock, 2},          // positions 0 and 1 keep kinds 4 to 6
      {38303, kMatterMomentumKind, layer_, 3},
      {BlockPlotId(kEnergyKind, 4), kMatterEnergyKind, separator_, 3},
      {BlockPlotId(kMomentumKind, 3), kMomentumKind, dipole_, 2},
      {BlockPlotId(kBrhoSelectionKind, 3), kBrhoSelectionKind, dipole_, 1},
      {BlockPlotId(kXSpaceKind, 5), kXSpaceKind, drift_, 3},
      {36301, kBlockSelectionKind, gTargetBlock, 6},
  };
  for (const Case& c : cases) {
    const std::optional<BlockPlotRequest> request = DecodeBlockPlotId(c.id);
    ASSERT_TRUE(request.has_value()) << c.id;
    EXPECT_EQ(request->kind, c.kind) << c.id;
    EXPECT_EQ(request->block, c.block) << c.id;
    EXPECT_EQ(KindSpec(request->kind).plots, c.plots) << c.id;
  }
  // The drift at 5 is the last block, so position 6 is refused; 36300 lies just below the target's
  // id and would mean position -1.
  for (int id : {BlockPlotId(kAngularKind, 6), BlockPlotId(kXSpaceKind, 494), 36300, BlockPlotId(19, 0)})
    EXPECT_FALSE(DecodeBlockPlotId(id).has_value()) << id;
}

TEST_F(BlockDistributionsTest, CurvesCarryTheRateAtTheBlockTimesTheirWeight) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  Register(15, 19, kProjectileFragmentation, 5.0);
  // The angular factors give w1 = 0.3, the two space factors bring w2 to 0.216, and w3 = 0.7 is
  // the transmission. A weight of 1 stands for the full rate, so a rate of 10 yields integrals of
  // 10, 3 and 7 in the X space plot.
  const double w1 = 0.6 * 0.5, w2 = w1 * 0.8 * 0.9, w3 = 0.7;
  struct Case { int kind; int position; std::vector<double> weights; };
  const Case cases[] = {
      {kBlockSelectionKind, 3, {1, 1, 1, 1, w3, w3}},
      {kAngularKind, 3, {1, 1, w3, w3}},
      {kXSpaceKind, 3, {1, w1, w3}},
      {kTotalEnergyKind, 3, {1, w3}},
      {kErhoKind, 3, {w1}},
      {kMatterYKind, 2, {1, w3}},
      {kMatterEnergyKind, 2, {1, w2, w3}},
  };
  for (const Case& c : cases) {
    const BlockDistributionPlot plot = Plot(c.kind, c.position);
    ASSERT_EQ(plot.panels.size(), c.weights.size()) << c.kind;
    EXPECT_EQ(plot.gate, nullptr);
    for (int i = 0; i < 2; ++i) {
      const double rate = RateAtBlock(plot.block, i, false);
      ASSERT_GT(rate, 0);
      for (size_t j = 0; j < c.weights.size(); ++j) {
        const BlockPlotPanel& panel = plot.panels[j];
        EXPECT_NEAR(panel.curves[i]->IntegralSimpson() * panel.values[i], rate * c.weights[j],
                    1e-6 * rate) << "kind " << c.kind << " plot " << j << " entry " << i;
        EXPECT_NEAR(panel.curves[i]->MaxValue(), 1.0, 1e-12);
        EXPECT_LE(panel.yLow, panel.values[i]);
        EXPECT_GE(panel.yHigh, panel.values[i]);
      }
    }
  }
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
}

TEST_F(BlockDistributionsTest, ElectricRigidityIsPlottedInTheAxisUnit) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  const BlockDistributionPlot plot = Plot(kErhoKind, 3);
  ASSERT_EQ(std::string(KindXTitle(kErhoKind, 0, 0)), "Erho (MJ/C)");
  // Erho = p v / q: at the entrance momentum's peak p (MeV/c), p beta / q MV = MJ/C.
  const distribution& momentum = *plot.block->EntranceMomentum();
  int top = 0;
  for (int i = 0; i <= momentum.GetN(); ++i)
    if (momentum.GetValue(i) > momentum.GetValue(top)) top = i;
  const double p = momentum.GetX(top);
  const double M = Celement(16, 20).GetNuclearMass() * kAtomicMassUnitMeV;
  // The total energy is sqrt(p^2 + M^2), so the second factor is beta; the charge equals Z = 16, a
  // bare nucleus.
  const double erho = p * (p / std::sqrt(p * p + M * M)) / 16;
  const distribution& curve = *plot.panels[0].curves[0];
  int peak = 0;
  for (int i = 0; i <= curve.GetN(); ++i)
    if (curve.GetValue(i) > curve.GetValue(peak)) peak = i;
  EXPECT_NEAR(curve.GetX(peak), erho, 2 * std::fabs(curve.GetX(1) - curve.GetX(0)) + 1e-3 * erho);
}

TEST_F(BlockDistributionsTest, TargetItemsNameTheStripperOnlyWhenThereIsOne) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  const std::string target = gTargetBlock->GetLabel(), stripper = gStripperBlock->GetLabel();
  ASSERT_NE(target, stripper);
  struct Case { double stripperThickness; int kind; int position; std::string title; };
  const Case cases[] = {
      {1.0, kAngularKind, 0, stripper + " => Angle"},
      {0.0, kAngularKind, 0, target + " => Angle"},
      {0.0, kEnergyKind, 0, target + " => Energy"},
      {0.0, kErhoKind, 0, target + " => ErhoPlot"},
      {0.0, kAngularKind, 1, stripper + " => Angle"},  // the stripper's own item
  };
  for (const Case& c : cases) {
    // A thickness of zero counts as no stripper: the target's items then carry the target's label,
    // but the item at position 1 keeps the stripper's.
    gStripperBlock->Material().SetThicknessValue(c.stripperThickness);
    EXPECT_EQ(Plot(c.kind, c.position).title, c.title) << c.kind << " at " << c.position;
  }
}

TEST_F(BlockDistributionsTest, AYieldGateDownstreamScalesEveryCurveToTheGateRate) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  plotOptions_.useCondition = 1;
  plotOptions_.conditionBlock = "A3";  // the drift
  const BlockDistributionPlot plot = Plot(kBlockSelectionKind, 3);
  ASSERT_EQ(plot.gate, drift_);
  // With the gate set, the integral in each panel matches the rate at the drift; the weight of 0.7
  // that the last two panels have without a gate no longer enters.
  const double rate = RateAtBlock(drift_, 0, false);
  for (const BlockPlotPanel& panel : plot.panels)
    EXPECT_NEAR(panel.curves[0]->IntegralSimpson() * panel.values[0], rate, 1e-6 * rate);
}

TEST_F(BlockDistributionsTest, EntriesNotCarriedOrMadeDownstreamAreLeftOut) {
  static_cast<BLOCK_Compound_CS*>(layer_)->SetProductionTarget(true);
  Register(16, 20, kProjectileFragmentation, 2.0);
  Register(14, 14, kSecondaryTarget1, 3.0);  // made in the layer
  Register(12, 12, kProjectileFragmentation, 1.0);
  transport_->lostZ = 12;
  struct Case { int kind; int position; std::vector<bool> plotted; };
  const Case cases[] = {
      {kAngularKind, 1, {true, false, false}},              // the layer lies downstream of the stripper
      {kMatterMomentumKind, 2, {true, true, false}},        // at the layer itself
      {kMomentumKind, 3, {true, true, false}},
  };
  for (const Case& c : cases) {
    const BlockDistributionPlot plot = Plot(c.kind, c.position);
    // The last panel shows the output of the block, so the fragment made in the layer counts as
    // plotted there although it has no input curve.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plot.panels.back().values[i] != kNotPlotted, c.plotted[i]) << c.kind << " entry " << i;
  }
  // The entry in its production layer has no input there.
  const BlockDistributionPlot atLayer = Plot(kMatterMomentumKind, 2);
  EXPECT_EQ(atLayer.panels[0].values[1], kNotPlotted);
  EXPECT_NE(atLayer.panels[1].values[1], kNotPlotted);
  // The third entry is the last one transported, under its own mechanism, after a second entry of
  // another one; the option is restored too.
  EXPECT_EQ(transport_->mechanisms.back(), kProjectileFragmentation);
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
}

TEST_F(BlockDistributionsTest, AtMostTheOptionsNumberOfDistributions) {
  struct Case { double option; int registered; int plotted; };
  // The option is a double and is cut to a whole number: 30.9 allows 30. Fewer registered entries
  // lower the count.
  for (const Case& c : {Case{30, 40, 30}, Case{30, 12, 12}, Case{30.9, 40, 30}, Case{1, 5, 1}}) {
    gOptions->NDistributions = c.option;
    EXPECT_EQ(PlottedEntryCount(c.registered), c.plotted) << c.option << " " << c.registered;
  }
}

TEST_F(BlockDistributionsTest, SlitAndRigidityMarkers) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  dipole_->X().slits.Init(-2, 6, true);
  dipole_->SetField(3.0);
  const double mainField = dipole_->MainField();
  struct Case { double dispersion; bool marked; };
  for (const Case& c : {Case{20.0, true}, Case{1e-3, false}}) {
    dipole_->SetDispersion(0, true, c.dispersion);
    dipole_->SetDispersion(1, true, 0.0);
    const BlockDistributionPlot xSpace = Plot(kXSpaceKind, 3);
    EXPECT_DOUBLE_EQ(xSpace.panels[1].markerCentre, 2.0);
    EXPECT_DOUBLE_EQ(xSpace.panels[1].markerHalf, 4.0);
    // The slits from -2 to 6 mm must stay in view with a margin: the axis reaches at least 1.2
    // times either edge, -2.4 and 7.2.
    EXPECT_LE(xSpace.panels[1].xLow, -2.4);
    EXPECT_GE(xSpace.panels[1].xHigh, 7.2);
    EXPECT_EQ(xSpace.panels[0].markerHalf, 0.0);

    const BlockDistributionPlot brho = Plot(kBrhoSelectionKind, 3);
    EXPECT_EQ(brho.markerPlane, 0);
    // Position over dispersion is the deviation in percent, hence the 0.01. At a dispersion of 20
    // the centre lies 0.1 % above the main rigidity with a half width of 0.2 %; at 0.001 the half
    // width would be 40 times the main rigidity.
    const double c0 = mainField / c.dispersion * 0.01;
    if (c.marked) {
      EXPECT_NEAR(brho.panels[0].markerCentre, c0 * 2 + mainField, 1e-12);
      EXPECT_NEAR(brho.panels[0].markerHalf, std::fabs(c0 * 4), 1e-12);
    } else {
      EXPECT_EQ(brho.panels[0].markerHalf, 0.0) << "a window of 5 Tm or more is not marked";
    }
  }
  // X is left at 0.001 by the loop, so the larger dispersion in Y moves the marker to plane 1.
  dipole_->SetDispersion(1, true, 40.0);
  EXPECT_EQ(Plot(kBrhoSelectionKind, 3).markerPlane, 1);
}

TEST_F(BlockDistributionsTest, ThreePlotKindsHideTheMiddlePlotWithoutSlits) {
  Register(16, 20, kProjectileFragmentation, 2.0);
  drift_->X().slits.Disable();
  drift_->Y().slits.Disable();
  const BlockDistributionPlot plot = Plot(kXSpaceKind, 5);
  // The middle panel is hidden, not removed, so the output stays at index 2.
  EXPECT_FALSE(plot.panels[1].visible);
  EXPECT_EQ(plot.panels[0].frame.bottom, 0);
  EXPECT_EQ(plot.title, drift_->GetLabel() + " => Xspace");
  EXPECT_EQ(plot.panels[2].title, "output after slits");
  EXPECT_EQ(plot.panels[0].yTitle, "Yield (pps/mm)");
}

}  // namespace
}  // namespace zefa
