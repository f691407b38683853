/*
 * Checks the diagnostic plots of a block: six panels that draw the phase space, the spreads of its
 * bins or the kinematics of a fission against an abscissa of choice. A transport double fills the
 * requested phase space with simple functions of momentum, so the curves have known values at
 * given points. ComputeBlockDistributions asks it for the registered entries, and the double notes
 * whether the previous phase space was wanted at that moment. The stored results feed RateAtBlock,
 * which matters in fission mode, where curves are scaled to that rate.
 */
#include "engine/block_debug_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beamline/block_kinds.h"
#include "beamline/kinematics_matrix.h"
#include "beamline/transport_services.h"
#include "engine/block_distributions.h"
#include "engine/plot_exchange.h"
#include "engine/rate_at_block.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "numerics/phase_space_set.h"

namespace zefa {
namespace {

// Fills a request with a phase space on the momentum key around 8000 + 10 Z
// MeV/c: X = 0.01 (P - centre), Y = -2 X, constant angles and spreads (the
// coordinate's index), and the statistics 1 .. 8. A fragment of lostZ never
// reaches the block.
class PhaseSpaceTransport : public TransportServices {
 public:
  double SettingNucleusMomentum() override { return 0; }
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct*, distrFour* request, bool, bool) override {
    previousAsked.push_back(gCapturePreviousPhaseSpace);
    // Returning 1 leaves the request untouched, and the entry then has no curve; 0 is returned
    // once the request has been filled.
    if (!request || nucleus.GetZ() == lostZ) return 1;
    const int n = request->PointCount();
    const double centre = 8000 + 10 * nucleus.GetZ();
    for (int i = 0; i <= n; ++i) {
      // Z = 16 gives a centre of 8160 and momenta from 8060 to 8260 MeV/c, hence X from -1 to 1 mm
      // and Y from 2 to -2 mm.
      const double p = centre - 100 + 200.0 * i / n;
      const double x = 0.01 * (p - centre);
      for (int c = 0; c < kPhaseSpaceCoordinates; ++c) {
        double value = c;
        if (c == kIntensityCoordinate) value = std::exp(-x * x);
        if (c == kMomentumCoordinate) value = p;
        if (c == kEnergyCoordinate) value = p / 100;
        if (c == kXCoordinate) value = x;
        if (c == kYCoordinate) value = -2 * x;
        request->Coordinate(c).PutPoint(i, p, value);
      }
    }
    for (int c = 0; c < kPhaseSpaceCoordinates; ++c) request->Coordinate(c).UpdateRange();
    request->SetKeyIndex(kMomentumCoordinate);
    request->InvalidateCheck();
    gBlockCapture.statistics = {1, 2, 3, 4, 5, 6, 7, 8};
    return 0;
  }
  void TraceFragment(FragmentTrace&) override {}

  int lostZ = -1;
  std::vector<bool> previousAsked;
};

// Target, stripper (position 1) and a drift (position 2).
class BlockDebugViewsTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(4, 100.0, kMgPerCm2);
    drift_ = AddDrift(1.0);
    LayOut();
    // Ownership moves to the installed services, so a plain pointer is kept for the tests to steer
    // and inspect the double; it must not be used after TearDown.
    auto transport = std::make_unique<PhaseSpaceTransport>();
    transport_ = transport.get();
    InstallTransportServices(std::move(transport));
    // The order fixes the indices: Z 16 becomes entry 0 and Z 12 entry 1.
    for (int Z : {16, 12}) {
      Ccalc entry = testing_fixtures::Fragment(Z, Z);
      entry.SetResult(kSlotTargetCrossSection, 1.0);
      for (BLOCK* b = gFirstBlock; b; b = b->Next())
        for (int k = 0; k < b->ResultColumns() && b->FirstResultColumn() >= 0; ++k)
          entry.SetResult(b->FirstResultColumn() + k, 0.5);
      testing_fixtures::Store(entry);
    }
  }
  void TearDown() override {
    // The matrices belong to the target block and are allocated by the fission test; fission plots
    // look different once they exist, so they are freed here.
    gTargetBlock->Kinematics().Free();
    InstallTransportServices(nullptr);
    RegistryLineTest::TearDown();
  }
  BlockDistributionPlot Plot(int kind, DebugPlotChoice choice) {
    const BlockPlotRequest request{kind, 2, drift_};
    return ComputeBlockDistributions(request, gLastResultIndex + 1, {}, choice);
  }

  BLOCK* drift_ = nullptr;
  PhaseSpaceTransport* transport_ = nullptr;
};

TEST_F(BlockDebugViewsTest, EveryCoordinateAgainstTheChosenAbscissaUnscaled) {
  const BlockDistributionPlot plot = Plot(kDebugKind, {kXCoordinate, false});
  // X is the abscissa, so the six panels hold the remaining coordinates.
  ASSERT_EQ(plot.panels.size(), 6u);
  EXPECT_EQ(plot.title, drift_->GetLabel() + " => Debug");
  const char* titles[] = {"momentum", "energy", "intensity", "y-space", "x-angle", "y-angle"};
  const char* yTitles[] = {"P (MeV/c)", "E (MeV/u)", "Yield (a.u.)", "Y (mm)", "AX (mrad)", "AY (mrad)"};
  for (int j = 0; j < 6; ++j) {
    const BlockPlotPanel& panel = plot.panels[j];
    EXPECT_EQ(panel.title, titles[j]);
    EXPECT_EQ(panel.xTitle, "X (mm)");
    EXPECT_EQ(panel.yTitle, yTitles[j]);
    EXPECT_EQ(panel.values[0], 1.0) << "not scaled";
  }
  // Entry 0 (Z 16): P = centre + 100 X, Y = -2 X, the intensity exp(-X^2).
  const double centre = 8160;
  const distribution& momentum = *plot.panels[0].curves[0];
  const distribution& y = *plot.panels[3].curves[0];
  const distribution& intensity = *plot.panels[2].curves[0];
  EXPECT_NEAR(momentum.LowX(), -1, 1e-9);
  EXPECT_NEAR(momentum.HighX(), 1, 1e-9);
  for (int k = 0; k <= momentum.GetN(); k += 8) {
    // At X = 0.5 the three curves read 8210 MeV/c, -1 mm and 0.779.
    const double x = momentum.GetX(k);
    EXPECT_NEAR(momentum.GetValue(k), centre + 100 * x, 1e-6) << k;
    EXPECT_NEAR(y.GetValue(k), -2 * x, 1e-9) << k;
    EXPECT_NEAR(intensity.GetValue(k), std::exp(-x * x), 1e-3) << k;
  }
  // Both ranges widened by 5 % of the span; entry 1 lies 40 MeV/c lower.
  EXPECT_NEAR(plot.panels[0].xLow, -1.1, 1e-9);
  EXPECT_NEAR(plot.panels[0].xHigh, 1.1, 1e-9);
  // Together the entries span 8020 to 8260 MeV/c, and 5 % of 240 widens the axis to 8008 and 8272.
  const double low = 8120 - 100, high = 8160 + 100;
  EXPECT_NEAR(plot.panels[0].yLow, low - 0.05 * (high - low), 1e-6);
  EXPECT_NEAR(plot.panels[0].yHigh, high + 0.05 * (high - low), 1e-6);
  EXPECT_EQ(plot.note,
            "<P~-~>=1$MeV$/~c~  <P~+~>=2$MeV$/~c~  <dX~P~>=3.0$mm$  <dY~P~>=4.0$mm$  sig(X)=5.0$mm$  sig(Y)=6.0$mm$  "
            "sig(A~X~)=7.0$mr$  sig(A~Y~)=8.0$mr$");
  EXPECT_EQ(transport_->previousAsked, std::vector<bool>(2, false));
}

TEST_F(BlockDebugViewsTest, SpreadsOfTheBinsAndThePreviousClass) {
  // Entry 1 is the one that gets lost; its request is made all the same, as the two recorded calls
  // show.
  transport_->lostZ = 12;
  const BlockDistributionPlot plot = Plot(kDebugDeltaKind, {kMomentumCoordinate, true});
  EXPECT_EQ(plot.title, drift_->GetLabel() + " => DebugDeltaPrevious");
  EXPECT_EQ(transport_->previousAsked, std::vector<bool>(2, true));
  EXPECT_FALSE(gCapturePreviousPhaseSpace);
  const int coordinates[] = {kMomentumLowerSpread, kMomentumUpperSpread, kLowerXEntry,
                             kUpperXEntry,         kLowerYEntry,         kUpperYEntry};
  const char* yTitles[] = {"-dP (MeV/c)", "+dP (MeV/c)", "-dX (mm)", "+dX (mm)", "-dY (mm)", "+dY (mm)"};
  for (int j = 0; j < 6; ++j) {
    const BlockPlotPanel& panel = plot.panels[j];
    EXPECT_EQ(panel.xTitle, "P (MeV/c)");
    EXPECT_EQ(panel.yTitle, yTitles[j]);
    // The double stores the coordinate's index in the spreads, so the curve is flat. Its span of
    // zero cannot widen the axis, which takes 5 % of the value instead.
    EXPECT_NEAR(panel.curves[0]->GetValue(10), coordinates[j], 1e-9) << j;
    EXPECT_NEAR(panel.yLow, 0.95 * coordinates[j], 1e-9) << "a constant keeps an axis";
    EXPECT_NEAR(panel.yHigh, 1.05 * coordinates[j], 1e-9);
    EXPECT_EQ(panel.values[1], kNotPlotted) << "entry 1 never reaches the block";
  }
}

TEST_F(BlockDebugViewsTest, FissionModeShowsTheKinematicsDistributions) {
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  const BlockDistributionPlot withoutKinematics = Plot(kDebugFissionKind, {kEnergyCoordinate, false});
  // Without allocated matrices the first panel is still drawn and the other five stay empty.
  EXPECT_NE(withoutKinematics.panels[0].values[0], kNotPlotted);
  for (int j = 1; j < 6; ++j) EXPECT_EQ(withoutKinematics.panels[j].values[0], kNotPlotted) << j;

  constexpr int n = 8;
  kinematics.Allocate(n);
  // The grid has 9 by 9 nodes, stored with i running fastest. Intensity peaks at the centre node
  // (4, 4), index 40, and is even about it, while the constant energy of 0.5 puts the whole
  // spectrum at one place.
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      kinematics.Matrix(kIntensityBranch1)[i + j * (n + 1)] = std::exp(-((i - 4) * (i - 4) + (j - 4) * (j - 4)) / 4.0);
      kinematics.Matrix(kEnergyBranch1)[i + j * (n + 1)] = 0.5;
    }
  kinematics.Distribution(kHorizontalProjection)->SetGaussian(-0.1, 0.1, 0, 0.02);

  const BlockDistributionPlot plot = Plot(kDebugFissionKind, {kEnergyCoordinate, false});
  ASSERT_EQ(plot.panels.size(), 6u);
  EXPECT_EQ(plot.panels[1].title, "MK-real");
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(plot.panels[j].xTitle, j < 4 ? "Energy (MeV/u)" : "Angle (mrad)");
    EXPECT_EQ(plot.panels[j].yTitle, "");
  }
  // The angle plots are the matrices' projections, symmetric about the centre.
  for (int plane = 0; plane < 2; ++plane) {
    distribution& projection = *kinematics.AngularDistribution(plane);
    const distribution& angles = *plot.panels[4 + plane].curves[0];
    // Panels are normalised to a peak of 1, so the projection is divided by its maximum before
    // comparing; node 4 is the peak.
    for (int k = 0; k <= n; ++k)
      EXPECT_NEAR(angles.GetValue(k), projection.GetValue(k) / projection.MaxValue(), 1e-12) << plane;
    EXPECT_EQ(angles.GetValue(4), 1.0);
    EXPECT_NEAR(angles.GetValue(2), angles.GetValue(6), 1e-12);
  }
  // Planes are numbered 0 and 1; index 2 yields null.
  EXPECT_EQ(kinematics.AngularDistribution(2), nullptr);
  // The base distribution is the spectrum Build refilled, peaked at 0.5 MeV/u.
  distribution& base = *kinematics.BaseDistribution();
  const distribution& plotted = *plot.panels[2].curves[0];
  for (int k = 0; k <= base.GetN(); ++k) EXPECT_NEAR(plotted.GetValue(k), base.GetValue(k) / base.MaxValue(), 1e-12);
  EXPECT_NEAR(base.Mean(), 0.5, 0.02);
  // Scaled like the other kinds, the three energy plots on one x range.
  const double rate = RateAtBlock(drift_, 0, false);
  // A rate of zero would make the tolerance below vanish and the comparison meaningless.
  ASSERT_GT(rate, 0);
  EXPECT_NEAR(plot.panels[0].curves[0]->IntegralSimpson() * plot.panels[0].values[0], rate, 1e-6 * rate);
  for (int j = 1; j < 3; ++j) {
    EXPECT_EQ(plot.panels[j].xLow, plot.panels[0].xLow);
    EXPECT_EQ(plot.panels[j].xHigh, plot.panels[0].xHigh);
  }
}

}  // namespace
}  // namespace zefa
