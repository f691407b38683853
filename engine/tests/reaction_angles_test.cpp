#include "engine/reaction_angles.h"

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "engine/angular_straggling.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"

namespace zefa {
namespace {

// 40Ar at 100 MeV/u on 200 mg/cm2 of beryllium; beam divergence 2 mrad (X) and 3 mrad (Y),
// Gaussian.
class ReactionAnglesTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    gProjectile = &beam_;
    gTargetBlock->Material() = Compound(4, 200, kMgPerCm2);
    savedBeam_.Assign(gBeam);
    savedOffset_ = gBeamOffset;
    gBeam[kA] = 2.0;
    gBeam[kB] = 3.0;
    gBeam.Spec(kA).SetKind(BeamCoordinateSpec::kGaussian);
    gBeam.Spec(kB).SetKind(BeamCoordinateSpec::kGaussian);
  }
  void TearDown() override {
    gBeam.Assign(savedBeam_);
    gBeamOffset = savedOffset_;
    gProjectile = nullptr;
    TransportLineTest::TearDown();
  }
  static double SigmaOf(distribution& d) { return d.RecomputeSigma(); }
  double Straggling(const Celement& ion, double energy) {
    const double half = gTargetBlock->MaterialThickness() / 2;
    return AngularStraggling(ion, energy, gTargetBlock->Material(), half, -1);
  }

  Cproj beam_{18, 22, 18, 100.0, 1.0, kPnA};
  BEAM savedBeam_;
  BeamOffset savedOffset_;
};

TEST_F(ReactionAnglesTest, PrimaryBeamGetsOnlyStragglingAndDivergence) {
  Ccalc primary(18, 22);
  primary.SetSettingFlag(true);
  ASSERT_EQ(ReactionAngularDistribution(primary), 1.0);
  // The beam leaves the target a little slower than it came.
  const double s = std::hypot(Straggling(beam_, 100.0), Straggling(primary, 97.0));
  for (int p = 0; p < 2; ++p) {
    const double divergence = gBeam[p == 0 ? kA : kB];
    const double expected = std::hypot(s, divergence);
    EXPECT_NEAR(SigmaOf(*gTargetBlock->Plane(p).angles), expected, 0.03 * expected) << p;
    EXPECT_EQ(gTargetBlock->TargetPlane(p).currA().GetXmax(), gTargetBlock->Plane(p).angles->GetXmax());
    EXPECT_LT(gTargetBlock->TargetPlane(p).gateA().GetXmax(), 0.001);
  }
}

TEST_F(ReactionAnglesTest, IsolKeepsTheBeamAnglesAroundItsOffset) {
  gOptions->MainMechanism = kIsolMethod;
  gBeamOffset.angleX = 1.5;
  Ccalc nucleus(16, 18);
  ASSERT_EQ(ReactionAngularDistribution(nucleus), 1.0);
  for (int p = 0; p < 2; ++p) {
    distribution beam(0.0, 1.0, -1);
    beam.SetShape(BeamCoordinateSpec::kGaussian, gBeamOffset.Angle(p), gBeam[p == 0 ? kA : kB]);
    distribution& angles = *gTargetBlock->Plane(p).angles;
    EXPECT_NEAR(SigmaOf(angles), SigmaOf(beam), 0.002 * SigmaOf(beam)) << p;
    EXPECT_NEAR(angles.Mean(), gBeamOffset.Angle(p), 0.01) << p;
  }
}

TEST_F(ReactionAnglesTest, FragmentationWidensTheAnglesByTheMomentumSpread) {
  Ccalc fragment(14, 16);
  ASSERT_EQ(ReactionAngularDistribution(fragment), 1.0);
  const double beamOnly = std::hypot(Straggling(beam_, 100.0), 2.0);
  distribution& x = *gTargetBlock->Plane(0).angles;
  EXPECT_GT(SigmaOf(x), 1.5 * beamOnly);
  EXPECT_LT(SigmaOf(x), 60.0);
  EXPECT_NEAR(x.Mean(), 0.0, 0.05);
}

TEST_F(ReactionAnglesTest, NucleusStoppedInTheTargetZeroesTheAngularFactors) {
  gTargetBlock->Material() = Compound(4, 20000, kMgPerCm2);
  Ccalc fragment(14, 16);
  const double before = gTargetBlock->Plane(0).angles->GetXmax();
  EXPECT_EQ(ReactionAngularDistribution(fragment), 0.0);
  EXPECT_EQ(gTargetBlock->Plane(0).angleFactor, 0.0);
  EXPECT_EQ(gTargetBlock->Plane(1).angleFactor, 0.0);
  EXPECT_EQ(gTargetBlock->Plane(0).angles->GetXmax(), before);
}

}  // namespace
}  // namespace zefa
