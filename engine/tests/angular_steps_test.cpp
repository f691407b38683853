/*
 * Drives the steps that carry the angle distributions through one block: straggling in a layer of
 * matter, and the linear map of an optical block. Input is the angles of the block upstream or the
 * records of the target, and the outcome is read from the block's planes and from those same
 * records. The matter tests compare widths, which add in quadrature, so 2 mrad upstream has to be
 * taken out before the straggling itself can be judged. The optical tests write the matrix terms
 * by hand, which makes the expected exit angle a short sum.
 */
#include "engine/angular_steps.h"

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/drift_block.h"
#include "beamline/solenoid_block.h"
#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

class MatterAngularStragglingTest : public TransportLineTest {
 protected:
  // A layer of element z (carbon by default) behind the stripper; the stripper's angles
  // are Gaussians of 2 mrad and the nucleus leaves the layer with the given energy.
  BLOCK_Compound* Layer(double thickness, double energy, int z = 6) {
    auto* layer = static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, nullptr, nullptr));
    layer->Material() = Compound(z, thickness, kMgPerCm2);
    for (int p = 0; p < 2; ++p) SetGaussian(*gStripperBlock->Plane(p).angles, 2.0);
    const double p0 = NucleusMomentumFromEnergy(nucleus_, energy, 0);
    // The first two arguments are offsets from the mean, so the range of 5 % covers five sigma on
    // either side.
    layer->ExitMomentum()->SetGaussian(-0.05 * p0, 0.05 * p0, p0, 0.01 * p0);
    return layer;
  }
  // Builds a fresh layer, runs the step and returns the X width recomputed from the bins. The
  // target's records are widened too and are not reset between calls, so the returned widths are
  // what can be compared.
  double SigmaBehind(double thickness, double energy, int z = 6) {
    BLOCK_Compound* layer = Layer(thickness, energy, z);
    MatterAngularStraggling(*layer, nucleus_);
    const double sigma = layer->Plane(0).angles->RecomputeSigma();
    delete layer;
    return sigma;
  }
  Ccalc nucleus_{6, 6};
};

TEST_F(MatterAngularStragglingTest, NoMaterialPassesTheUpstreamAnglesUnchanged) {
  BLOCK_Compound* layer = Layer(0.0, 50.0);
  MatterAngularStraggling(*layer, nucleus_);
  for (int p = 0; p < 2; ++p) {
    const distribution& upstream = *gStripperBlock->Plane(p).angles;
    const distribution& angles = *layer->Plane(p).angles;
    EXPECT_EQ(angles.GetXmin(), upstream.GetXmin());
    EXPECT_EQ(angles.GetXmax(), upstream.GetXmax());
    EXPECT_EQ(angles.GetValue(20), upstream.GetValue(20));
  }
}

TEST_F(MatterAngularStragglingTest, StripperUnderIsolAddsNoStraggling) {
  gOptions->MainMechanism = kIsolMethod;
  gStripperBlock->Material() = Compound(6, 50.0, kMgPerCm2);
  // The block upstream of the stripper is the target, so the input goes into the target's angles;
  // 50 mg/cm2 of carbon must leave its 1.5 mrad alone.
  SetGaussian(*gTargetBlock->Plane(0).angles, 1.5);
  const double p0 = NucleusMomentumFromEnergy(nucleus_, 50.0, 0);
  gStripperBlock->ExitMomentum()->SetGaussian(-0.05 * p0, 0.05 * p0, p0, 0.01 * p0);
  MatterAngularStraggling(*gStripperBlock, nucleus_);
  EXPECT_NEAR(gStripperBlock->Plane(0).angles->RecomputeSigma(), 1.5, 1e-4);
}

TEST_F(MatterAngularStragglingTest, StragglingWidensAngleAndTargetRecord) {
  SetGaussian(gTargetBlock->TargetPlane(0).currA(), 2.0);
  const double before = gTargetBlock->TargetPlane(0).currA().RecomputeSigma();
  const double sigma = SigmaBehind(20.0, 50.0);
  EXPECT_GT(sigma, 2.2);
  EXPECT_GT(gTargetBlock->TargetPlane(0).currA().RecomputeSigma(), before * 1.05);
}

TEST_F(MatterAngularStragglingTest, StragglingAboveFifteenMilliradiansIsCapped) {
  const double energy = 10.0;
  const int gold = 79;
  for (double thickness : {50.0, 100.0}) {
    const Compound layer(gold, thickness, kMgPerCm2);
    // Both layers must straggle well beyond 15 mrad by themselves, otherwise equal widths would
    // not show the cap. With it, 15 and 2 mrad in quadrature give 15.1, just under the upper limit
    // of 16.
    ASSERT_GT(AngularStraggling(nucleus_, energy, layer, thickness, -1), 20.0);
  }
  const double capped = SigmaBehind(50.0, energy, gold);
  EXPECT_DOUBLE_EQ(SigmaBehind(100.0, energy, gold), capped);
  EXPECT_GT(capped, 8.0);
  EXPECT_LT(capped, 16.0);
}

TEST_F(MatterAngularStragglingTest, ThickBlockIsIntegratedFromItsEntranceEnergy) {
  // The width a layer adds over the straggling from the energy it was entered with: the same
  // for a thin layer and for one in which the nucleus loses a third of its energy.
  constexpr double kExit = 50.0;
  auto ratio = [&](double thickness) {
    const Compound carbon(6, thickness, kMgPerCm2);
    // A negative thickness runs the energy loss backwards, from the exit energy to the one at the
    // entrance.
    const double entrance = ResidualEnergy(nucleus_, kExit, carbon, -thickness);
    const double sigma = SigmaBehind(thickness, kExit);
    const double added = std::sqrt(sigma * sigma - 4.0);  // upstream: 2 mrad
    return added / AngularStraggling(nucleus_, entrance, carbon, thickness, -1);
  };
  constexpr double kThick = 1500.0;
  const Compound thick(6, kThick, kMgPerCm2);
  // Guards the premise: the entrance energy has to exceed 50 / 0.7 = 71.4 MeV/u. Dividing one
  // ratio by the other below cancels a constant factor between the added width and
  // AngularStraggling.
  ASSERT_LT(kExit, 0.7 * ResidualEnergy(nucleus_, kExit, thick, -kThick));
  EXPECT_NEAR(ratio(kThick) / ratio(200.0), 1.0, 0.03);
}

TEST_F(MatterAngularStragglingTest, EnergyBelowHalfMeVPerNucleonIsRaised) {
  const double thickness = 0.02;
  // The straggling at the floor energy has to stay below the 15 mrad cap, so that the equal widths
  // come from the floor of 0.5 and not from the cap.
  ASSERT_LT(AngularStraggling(nucleus_, 0.5, Compound(6, thickness, kMgPerCm2), thickness, -1),
            15.0);
  const double atFloor = SigmaBehind(thickness, 0.5);
  EXPECT_DOUBLE_EQ(SigmaBehind(thickness, 0.1), atFloor);
  EXPECT_NE(SigmaBehind(thickness, 2.0), atFloor);
}

TEST_F(MatterAngularStragglingTest, NothingHappensOnceTheNucleusIsLost) {
  BLOCK_Compound* layer = Layer(20.0, 50.0);
  // A width of 0.3 differs from the 2 mrad upstream, so a write by the step would be noticed.
  layer->Plane(0).angles->SetGaussian(-1, 1, 0, 0.3);
  gTransportActive = false;
  MatterAngularStraggling(*layer, nucleus_);
  EXPECT_NEAR(layer->Plane(0).angles->RecomputeSigma(), 0.3, 0.01);
}

class OpticAngularStepTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    gPlaneReferenceMomentum = {kMomentum, kMomentum};
    for (int p = 0; p < 2; ++p) {
      SetGaussian(gTargetBlock->TargetPlane(p).currA(), 3.0 + p);
      SetGaussian(gTargetBlock->TargetPlane(p).currS(), 1.0 + p);
    }
  }
  // A block whose cumulative matrix in the rotated frame is a drift of length L (m),
  // with the angle terms given.
  static void SetAngleTerms(BLOCK_Optic& block, double length, double aa, double ax) {
    // The exit angle is ax * x + aa * a. With aa = 1 and ax = 0 the incoming angle survives; with
    // aa = 0 and ax = -0.5 the result depends on the position alone.
    OPTICAL_MATRIX& r = block.RotatedCumulativeMatrix();
    r.SetIdentity();
    r(kX, kA) = r(kY, kB) = length;  // mm per mrad
    r(kA, kA) = r(kB, kB) = aa;
    r(kA, kX) = r(kB, kY) = ax;
  }
  Ccalc nucleus_{18, 22};
};

TEST_F(OpticAngularStepTest, DriftWithoutDispersionKeepsTheAngleDistribution) {
  BLOCK_Drift* drift = AddDrift(2.0);
  SetAngleTerms(*drift, 2.0, 1.0, 0.0);
  OpticAngularStep(*drift, nucleus_);
  for (int p = 0; p < 2; ++p) {
    const double upstream = gTargetBlock->TargetPlane(p).currA().RecomputeSigma();
    EXPECT_NEAR(drift->Plane(p).angles->RecomputeSigma(), upstream, 0.02 * upstream) << p;
  }
}

TEST_F(OpticAngularStepTest, PointToParallelKeepsTheOwnAngleGate) {
  BLOCK_Drift* drift = AddDrift(1.0);
  SetAngleTerms(*drift, 1.0, 0.0, -0.5);
  distribution& gateA = gTargetBlock->TargetPlane(0).gateA();
  // With aa = 0 the incoming angle has no influence on the exit angle, so the step has no reason
  // to alter this gate.
  gateA.SetRectangle(0.2, 0.0);
  const double gateMax = gateA.GetXmax();
  OpticAngularStep(*drift, nucleus_);
  EXPECT_EQ(gateA.GetXmax(), gateMax);
  // The exit angle is -x/2: its width is half that of the target position (1 mm).
  EXPECT_NEAR(drift->Plane(0).angles->RecomputeSigma(), 0.5, 0.02);
  // The gate without the position is only the momentum contribution: a spike.
  EXPECT_LT(gTargetBlock->TargetPlane(0).Distribution(kGateAX).RecomputeSigma(), 0.01);
}

TEST_F(OpticAngularStepTest, SolenoidUpdatesOnlyTheHorizontalPlane) {
  auto* solenoid = static_cast<BLOCK_Optic*>(CreateBlock(kSolenoidBlock, nullptr, nullptr));
  SetAngleTerms(*solenoid, 1.0, 1.0, 0.0);
  solenoid->Plane(1).angles->SetGaussian(-1, 1, 0, 0.25);
  OpticAngularStep(*solenoid, nucleus_);
  EXPECT_NEAR(solenoid->Plane(0).angles->RecomputeSigma(), 3.0, 0.06);
  EXPECT_NEAR(solenoid->Plane(1).angles->RecomputeSigma(), 0.25, 0.01);
}

TEST_F(OpticAngularStepTest, MomentumMapFollowsTheDispersion) {
  BLOCK_Drift* drift = AddDrift(1.0);
  drift->OwnMatrix()(kA, kDelta) = 2.0;  // mrad per percent
  distribution2 map(0.0, 1.0, -1);
  EXPECT_EQ(MomentumAngleMap(*drift, nucleus_, 0, map), 1);
  // 2 mrad per percent of 8000 MeV/c: 0.025 mrad per MeV/c.
  const int n = map.GetN();
  const double slope = (map.GetValue(n) - map.GetValue(0)) / (map.GetXAt(n) - map.GetXAt(0));
  EXPECT_NEAR(slope, 2.0 * 100 / kMomentum, 1e-9);
  // The map is zero at the reference momentum; 80 MeV/c above it, which is one percent, it gives 2
  // mrad.
  EXPECT_NEAR(map.Interpolate(kMomentum, 2, false), 0.0, 1e-9);
}

}  // namespace
}  // namespace zefa
