/*
 * Sends a 40Ar ion through material and gas blocks and checks what the energy steps leave behind.
 * The matter step works on two descriptions of the same beam: the phase-space record held by
 * gTargetBlock and the momentum distributions of the block itself. The fixture gives both the same
 * Gaussian, and the straggling tests refill them for each run because a step overwrites the
 * record. Expected energies come from ResidualEnergy for a single ion, so these comparisons allow
 * a small relative error.
 */
#include "engine/momentum_record.h"

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "beamline/gas_filled_separator_block.h"
#include "matter/residual_energy.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/matter_layer.h"
#include "foundation/mechanisms.h"
#include "beamline/kinematics_matrix.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

class MomentumRecordTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    block_ = static_cast<BLOCK_M*>(CreateBlock(kMaterialBlock, "Al", nullptr));
    block_->SetComponentZ(0, 13, true);
    SetRecord(kArgonMomentum, 40);
  }
  // The record keyed on momentum (MeV/c) with energies for the argon ion, and
  // the block's first momentum distribution of the same shape.
  void SetRecord(double centre, double sigma) {
    // The nucleus is set before EnergyFromMomentum, since the same momentum means a different
    // energy for another mass. Both momentum spreads are cleared so that a later per-bin spread
    // comes from the layer. SetGaussian takes its limits relative to the centre.
    distrFour& record = gTargetBlock->PhaseSpace();
    FillPhaseSpace(record, centre, sigma);
    record.Coordinate(kMomentumLowerSpread).Clear();
    record.Coordinate(kMomentumUpperSpread).Clear();
    record.SetNucleus(argon_);
    record.EnergyFromMomentum(false);
    block_->EntranceMomentum()->SetGaussian(-3 * sigma, 3 * sigma, centre, sigma);
  }
  // Every bin at one energy (MeV/u) with the given energy spreads on both sides.
  void SetLowEnergyRecord(double energy, double spread) {
    distrFour& record = gTargetBlock->PhaseSpace();
    const double p = NucleusMomentumFromEnergy(argon_, energy, 0);
    // Three sigma of this width change the energy by about 0.06 %, so the bins share one energy in
    // practice. The energy spreads are written after the conversion, which therefore cannot
    // replace them.
    FillPhaseSpace(record, p, 1e-4 * p);
    record.SetNucleus(argon_);
    record.EnergyFromMomentum(false);
    for (int i = 0; i <= record.PointCount(); ++i) {
      record.Coordinate(kEnergyLowerSpread).PutValue(i, spread);
      record.Coordinate(kEnergyUpperSpread).PutValue(i, spread);
    }
  }
  // Weights each bin by its intensity; PointCount is the last index, not the number of bins. A
  // record without intensity would give 0/0, so some ions must be left when this is called.
  double RecordMean(int coordinate) {
    distrFour& record = gTargetBlock->PhaseSpace();
    double sum = 0, weighted = 0;
    for (int i = 0; i <= record.PointCount(); ++i) {
      const double w = record.Coordinate(kIntensityCoordinate).GetValue(i);
      sum += w;
      weighted += w * record.Coordinate(coordinate).GetValue(i);
    }
    return weighted / sum;
  }
  double EntranceEnergy() const { return NucleusEnergyFromMomentum(argon_, kArgonMomentum, 0); }

  static constexpr double kArgonMomentum = 20000;  // MeV/c, about 126 MeV/u for 40Ar
  Ccalc argon_{18, 22};
  BLOCK_M* block_ = nullptr;
};

void ExpectSameDistribution(const distribution& a, const distribution& b) {
  // Sizes must agree before the loop, which reads b with the length of a. A failed assertion
  // leaves this helper but not the calling test.
  ASSERT_EQ(a.GetN(), b.GetN());
  EXPECT_EQ(a.GetXmin(), b.GetXmin());
  EXPECT_EQ(a.GetXmax(), b.GetXmax());
  for (int i = 0; i <= a.GetN(); ++i) EXPECT_EQ(a.GetValue(i), b.GetValue(i)) << i;
}

TEST_F(MomentumRecordTest, NothingToCrossPassesTheMomentumDistribution) {
  struct Case {
    double thickness;  // mg/cm2
    bool active;
  };
  // Either reason is enough: no thickness with the transport active, or a 500 mg/cm2 layer with
  // the transport switched off. Both report the nucleus as passed, not stopped.
  for (const Case& c : {Case{0, true}, Case{500, false}}) {
    block_->SetThickness(c.thickness, kMgPerCm2);
    gTransportActive = c.active;
    EXPECT_EQ(MatterEnergyStep(*block_, argon_), kNucleusPassed);
    ExpectSameDistribution(*block_->ExitMomentum(), *block_->EntranceMomentum());
  }
}

TEST_F(MomentumRecordTest, MeanEnergyFollowsTheResidualEnergy) {
  block_->SetThickness(500, kMgPerCm2);
  ASSERT_EQ(MatterEnergyStep(*block_, argon_), kNucleusPassed);
  const double expected = ResidualEnergy(argon_, EntranceEnergy(), *block_, 500);
  ASSERT_GT(expected, 0);
  EXPECT_NEAR(RecordMean(kEnergyCoordinate) / expected, 1.0, 0.005);
  const double exitEnergy = NucleusEnergyFromMomentum(argon_, block_->ExitMomentum()->Mean(), 0);
  EXPECT_NEAR(exitEnergy / expected, 1.0, 0.005);
  // The momentum spread of 40 MeV/c follows the energy loss of its edges.
  auto through = [&](double p) {
    const double e = ResidualEnergy(argon_, NucleusEnergyFromMomentum(argon_, p, 0), *block_, 500);
    return NucleusMomentumFromEnergy(argon_, e, 0);
  };
  // Half the distance between the images of the edges at 19960 and 20040 MeV/c is the sigma to
  // expect. The slower edge loses more energy, so it comes out above 40. Straggling adds to the
  // measured width, which the 5 % tolerance has to cover.
  const double mapped = (through(kArgonMomentum + 40) - through(kArgonMomentum - 40)) / 2;
  EXPECT_NEAR(block_->ExitMomentum()->Sigma() / mapped, 1.0, 0.05);
  EXPECT_STREQ(block_->ExitMomentum()->GetUnit(), "MeV/c");
  EXPECT_TRUE(gTransportActive);
  EXPECT_EQ(block_->unstoppedFactor, 1.0);
  // About 2 % of the ions react in 500 mg/cm2 of aluminium.
  EXPECT_GT(block_->unreactedFactor, 0.95);
  EXPECT_LT(block_->unreactedFactor, 0.995);
  // The layer spreads the energies.
  EXPECT_GT(RecordMean(kEnergyUpperSpread), 0);
  EXPECT_GT(block_->MomentumSpread().upper, 0);
}

TEST_F(MomentumRecordTest, KinematicsMatricesFollowTheEnergyLoss) {
  gOptions->MainMechanism = kFusionFission;
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  // The matrices need their storage before they are filled. Both branches start at one energy
  // throughout, so elements 5 and 0 serve as samples of the result.
  kinematics.Allocate(8);
  for (int k : {kEnergyBranch1, kEnergyBranch2})
    for (double& e : kinematics.Matrix(k)) e = EntranceEnergy();
  block_->SetThickness(500, kMgPerCm2);
  ASSERT_EQ(MatterEnergyStep(*block_, argon_), kNucleusPassed);
  const double expected = ResidualEnergy(argon_, EntranceEnergy(), *block_, 500);
  EXPECT_NEAR(kinematics.Matrix(kEnergyBranch1)[5] / expected, 1.0, 0.005);
  EXPECT_NEAR(kinematics.Matrix(kEnergyBranch2)[0] / expected, 1.0, 0.005);
}

TEST_F(MomentumRecordTest, StoppingLayerEndsTheNucleus) {
  // At 50 g/cm2 the layer is a hundred times thicker than the 500 mg/cm2 used above. A stopped
  // nucleus leaves a placeholder exit distribution from -1 to 0 whose maximum is 0.
  block_->SetThickness(50000, kMgPerCm2);
  EXPECT_EQ(MatterEnergyStep(*block_, argon_), kNucleusStopped);
  EXPECT_EQ(block_->unstoppedFactor, 0.0);
  EXPECT_FALSE(gTargetBlock->PhaseSpace().HasIntensity());
  const distribution& exit = *block_->ExitMomentum();
  EXPECT_EQ(exit.GetXmin(), -1);
  EXPECT_EQ(exit.GetXmax(), 0);
  EXPECT_EQ(exit.MaxValidValue(), 0);
}

TEST_F(MomentumRecordTest, StragglingShapeDoublesTheLowerSpreadOnly) {
  struct Case {
    int shape;
    double ratio;  // lower over upper energy spread
  };
  for (const Case& c : {Case{0, 1.0}, Case{1, 2.0}}) {
    SetRecord(kArgonMomentum, 1e-3);  // one momentum: the spreads come from straggling alone
    gOptions->EnerStragShape = c.shape;
    block_->SetThickness(100, kMgPerCm2);
    ASSERT_EQ(MatterEnergyStep(*block_, argon_), kNucleusPassed);
    EXPECT_NEAR(RecordMean(kEnergyLowerSpread) / RecordMean(kEnergyUpperSpread), c.ratio, 0.02 * c.ratio)
        << c.shape;
  }
}

// The Moyal shape skews the straggling towards low momenta but keeps its mean (the mean
// energy loss) and the standard deviation of the Moyal shape of the straggling's width,
// pi / (sqrt(2) 1.5) times the Gaussian's.
TEST_F(MomentumRecordTest, StragglingShapeKeepsTheMeanAndWidth) {
  struct Moments {
    double mean = 0, sigma = 0, skewness = 0;
  };
  auto through = [&](int shape) {
    SetRecord(kArgonMomentum, 1e-3);  // one momentum: the spread comes from straggling alone
    gOptions->EnerStragShape = shape;
    block_->SetThickness(1000, kMgPerCm2);
    EXPECT_EQ(MatterEnergyStep(*block_, argon_), kNucleusPassed);
    // This refers to the live distribution of the block, which the next call overwrites, so the
    // moments are worked out here and returned by value.
    const distribution& d = *block_->ExitMomentum();
    // Moment 1 about zero is the mean and moment 2 about the mean the variance. Moment 3 divided
    // by sigma cubed is the skewness, negative for a tail towards low momenta.
    auto moment = [&](double centre, int k) {
      double weights = 0, sum = 0;
      for (int i = 0; i <= d.GetN(); ++i) {
        weights += d.GetValue(i);
        sum += d.GetValue(i) * std::pow(d.GetX(i) - centre, k);
      }
      return sum / weights;
    };
    Moments m;
    m.mean = moment(0, 1);
    m.sigma = std::sqrt(moment(m.mean, 2));
    m.skewness = moment(m.mean, 3) / std::pow(m.sigma, 3);
    return m;
  };
  const Moments gaussian = through(kGaussianStragglingShape), moyal = through(kMoyalStragglingShape);
  EXPECT_NEAR(moyal.mean, gaussian.mean, 0.02 * gaussian.sigma);
  // The expected ratio is 3.1416 / 1.4142 / 1.5, about 1.481.
  EXPECT_NEAR(moyal.sigma / gaussian.sigma, M_PI / std::sqrt(2.0) / 1.5, 0.015);
  EXPECT_NEAR(gaussian.skewness, 0, 0.01);
  EXPECT_LT(moyal.skewness, -0.5);
}

TEST_F(MomentumRecordTest, GasSeparatorWithoutGasChangesNothing) {
  auto* separator = static_cast<BLOCK_GFS*>(CreateBlock(kGasFSBlock, "GFS", nullptr));
  separator->SetGasFilled(0);
  distribution exitBefore(*separator->ExitMomentum());
  distrFour recordBefore(gTargetBlock->PhaseSpace());
  EXPECT_EQ(GasEnergyStep(*separator, argon_), kGasSwitchedOff);
  ExpectSameDistribution(*separator->ExitMomentum(), exitBefore);
  ExpectSameDistribution(gTargetBlock->PhaseSpace().Coordinate(kEnergyCoordinate),
                         recordBefore.Coordinate(kEnergyCoordinate));
  EXPECT_EQ(separator->GasFactors()[0], 1.0);
}

TEST_F(MomentumRecordTest, GasSlowsTheNucleusIntoTheFirstDistribution) {
  auto* separator = static_cast<BLOCK_GFS*>(CreateBlock(kGasFSBlock, "GFS", nullptr));
  separator->SetGasFilled(1);
  // The gas must be switched on before UpdateGas, whose return value is the thickness used for the
  // expected energy.
  const double thickness = separator->UpdateGas();
  ASSERT_GT(thickness, 0);
  separator->EntranceMomentum()->SetGaussian(-120, 120, kArgonMomentum, 40);
  EXPECT_EQ(GasEnergyStep(*separator, argon_), kNucleusPassed);
  const double expected = ResidualEnergy(argon_, EntranceEnergy(), *separator, thickness);
  // The step puts its result in the entrance distribution, replacing the Gaussian set above, so
  // the mean is read from there and not from the exit.
  const double energy = NucleusEnergyFromMomentum(argon_, separator->EntranceMomentum()->Mean(), 0);
  EXPECT_NEAR(energy / expected, 1.0, 0.005);
  EXPECT_LT(separator->GasFactors()[0], 1.0);
  EXPECT_EQ(separator->GasFactors()[2], 1.0);
}

TEST_F(MomentumRecordTest, BinsStraddlingZeroKeepTheirShareAboveIt) {
  SetLowEnergyRecord(0.5, 0.5);
  const double before = gTargetBlock->PhaseSpace().Coordinate(kIntensityCoordinate).Sum();
  SumGaussAndAlign(*block_, argon_, 1);
  EXPECT_TRUE(gTransportActive);
  // One sigma above zero: about 84 % of the Gaussian is left.
  EXPECT_NEAR(block_->unstoppedFactor, 0.84, 0.03);
  distrFour& record = gTargetBlock->PhaseSpace();
  EXPECT_EQ(record.KeyIndex(), kMomentumCoordinate);
  EXPECT_NEAR(record.Coordinate(kIntensityCoordinate).Sum() / before, 0.842, 0.03);
  // The lower spread is cut so that three sigma reach down to zero: 0.5 - 3 x 0.167 = 0.
  EXPECT_NEAR(RecordMean(kEnergyLowerSpread), 0.5 / 3, 0.01);
  EXPECT_GE(block_->ExitMomentum()->GetXmin(), 0);
  EXPECT_GT(block_->ExitMomentum()->MaxValidValue(), 0);
}

TEST_F(MomentumRecordTest, EverythingBelowZeroStopsTheTransport) {
  SetLowEnergyRecord(1.0, 0.01);
  distrFour& record = gTargetBlock->PhaseSpace();
  // Energies from -1.0 downwards lie at least a hundred spreads of 0.01 below zero, so nothing of
  // the Gaussians remains above it, while neighbouring bins still differ by 0.001.
  for (int i = 0; i <= record.PointCount(); ++i)
    record.Coordinate(kEnergyCoordinate).PutValue(i, -1.0 - 1e-3 * i);
  SumGaussAndAlign(*block_, argon_, 1);
  EXPECT_FALSE(gTransportActive);
  EXPECT_EQ(block_->unstoppedFactor, 0.0);
  // With the transport inactive the block's distribution is cleared.
  SumGaussAndAlign(*block_, argon_, 0);
  EXPECT_EQ(block_->EntranceMomentum()->MaxValidValue(), 0);
}

TEST_F(MomentumRecordTest, LateralStragglingWidensThePositionRecords) {
  gBeam[kX] = gBeam[kY] = 1;  // ignored below 0.01 mm
  struct Case {
    double sigma;  // mm
    double expected;
  };
  for (const Case& c : {Case{0.005, 1.0}, Case{1.0, std::sqrt(2.0)}}) {
    // Both planes go back to sigma 1 in each pass, because the step widens them in place. A
    // straggling of 1 mm adds in quadrature, sqrt(1 + 1) = 1.41, while 0.005 mm is under the limit
    // and changes nothing.
    for (int p = 0; p < 2; ++p) SetGaussian(gTargetBlock->TargetPlane(p).currS(), 1.0);
    LateralStragglingStep(*block_, c.sigma);
    for (int p = 0; p < 2; ++p)
      EXPECT_NEAR(gTargetBlock->TargetPlane(p).currS().RecomputeSigma(), c.expected, 0.03) << c.sigma;
  }
}

TEST_F(MomentumRecordTest, SpreadMeansAreIntensityWeighted) {
  distrFour& record = gTargetBlock->PhaseSpace();
  // Two bins with intensity, values -c and 3c: the mean magnitude is 2c.
  for (int i = 0; i <= record.PointCount(); ++i) {
    record.Coordinate(kIntensityCoordinate).PutValue(i, i < 2 ? 1.0 : 0.0);
    // Each coordinate gets values built from its own index, so a mean stored in the wrong place
    // shows. Signed averaging would give (-c + 3c) / 2 = c and not 2c. The loop needs the
    // coordinates from kMomentumLowerSpread to kUpperYEntry to be consecutive.
    for (int c = kMomentumLowerSpread; c <= kUpperYEntry; ++c)
      record.Coordinate(c).PutValue(i, i == 0 ? -c : 3.0 * c);
  }
  RecordSpreadMeans(*block_);
  EXPECT_DOUBLE_EQ(block_->MomentumSpread().upper, 2.0 * static_cast<int>(kMomentumUpperSpread));
  EXPECT_DOUBLE_EQ(block_->MomentumSpread().lower, 2.0 * static_cast<int>(kMomentumLowerSpread));
  EXPECT_DOUBLE_EQ(block_->X().spread.upper, 2.0 * static_cast<int>(kUpperXEntry));
  EXPECT_DOUBLE_EQ(block_->Y().spread.lower, 2.0 * static_cast<int>(kLowerYEntry));

  // Without intensity the weights add up to zero; the means must become 0 and replace those of the
  // call before.
  record.Coordinate(kIntensityCoordinate).Clear();
  RecordSpreadMeans(*block_);
  EXPECT_EQ(block_->MomentumSpread().upper, 0.0);
  EXPECT_EQ(block_->X().spread.lower, 0.0);
}

}  // namespace
}  // namespace zefa
