/*
 * Checks which momentum is taken as the reference for the setting nucleus once it has passed
 * target and stripper. The tests choose a nucleus, layer thicknesses and options through globals,
 * call the function and compare its result with the momentum distribution that the call leaves at
 * the stripper exit. The function also overwrites the working fragment behind gCalc, which some
 * tests read afterwards. A result of 0 stands for a stopped fragment or an option value without a
 * rule.
 */
#include "engine/reference_momentum.h"

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "matter/range_table.h"
#include "engine/target_transport.h"
#include "engine/tests/target_line_fixture.h"
#include "beamline/transport_services.h"
#include "foundation/kinematics.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "beamline/kinematic_distributions.h"
#include "beamline/kinematics_matrix.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::TargetLine;

class ReferenceMomentum : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    savedBeam_.Assign(gBeam);
    // The beam is a global array shared with other tests, so it is changed only after the copy
    // above and written back in TearDown.
    for (int c = 0; c < kPhaseSpaceSize; ++c) gBeam[c] = 1.0;
    gBeam[kDelta] = 0.1;
    SetStripper(50);
    setting_.SetAllChargeStates(14);
    // Both globals point at members of the fixture, so TearDown must reset them before the fixture
    // is destroyed.
    gSettingNucleus = &setting_;
    gCalc = &calc_;
  }
  void TearDown() override {
    gSettingNucleus = nullptr;
    gCalc = nullptr;
    gBeam.Assign(savedBeam_);
    TargetLine::TearDown();
  }

  BEAM savedBeam_;
  Creglage setting_{14, 16, 14};
  Ccalc calc_;
};

TEST_F(ReferenceMomentum, MeanOrPeakOfTheMomentumAfterTheStripper) {
  // Option value 1 takes the mean and 0 the peak centroid; 2 has no rule and gives 0.
  gOptions->BrhoMaxMean = 1;
  const double mean = SettingReferenceMomentum();
  distribution& p = *gStripperBlock->ExitMomentum();
  EXPECT_GT(mean, 0.0);
  EXPECT_DOUBLE_EQ(mean, p.Mean());
  // The call has loaded the setting nucleus and the main mechanism into the working fragment.
  EXPECT_TRUE(gCalc->IsSameNucleus(setting_));
  EXPECT_EQ(gCalc->GetMechanism(), gOptions->MainMechanism);

  gOptions->BrhoMaxMean = 0;
  const double peak = SettingReferenceMomentum();
  EXPECT_DOUBLE_EQ(peak, gStripperBlock->ExitMomentum()->PeakCentroid(1));
  EXPECT_GT(peak, gStripperBlock->ExitMomentum()->LowX());
  EXPECT_LT(peak, gStripperBlock->ExitMomentum()->HighX());

  gOptions->BrhoMaxMean = 2;
  EXPECT_EQ(SettingReferenceMomentum(), 0.0);
}

TEST_F(ReferenceMomentum, IsTheSettingMomentumOfTheInstalledServices) {
  EXPECT_DOUBLE_EQ(SettingNucleusMomentum(), SettingReferenceMomentum());
}

TEST_F(ReferenceMomentum, StoppedSettingFragmentGivesZero) {
  const double range = Range(beam_, 100.0, Compound(6, 1, kMgPerCm2));
  // Twice the range at 100 MeV/u, the energy before the target, stops the fragment whatever the
  // target takes away first.
  SetStripper(2 * range);
  EXPECT_EQ(SettingReferenceMomentum(), 0.0);
  // Stopped in the target already: no momentum left over from an earlier transport.
  SetStripper(50);
  // A run that gets through comes first, so that the 0 below cannot be an untouched initial value.
  ASSERT_GT(SettingReferenceMomentum(), 0.0);
  SetTarget(2 * Range(beam_, 100.0, Compound(4, 1, kMgPerCm2)));
  EXPECT_EQ(SettingReferenceMomentum(), 0.0);
}

TEST_F(ReferenceMomentum, PrimaryBeamSetting) {
  Creglage beam(18, 22, 18);
  beam.SetAllChargeStates(18);
  beam.SetSettingFlag(true);
  gSettingNucleus = &beam;
  const double p = SettingReferenceMomentum();
  EXPECT_TRUE(gCalc->IsSetting());
  EXPECT_DOUBLE_EQ(p, gStripperBlock->ExitMomentum()->Mean());
  // Less than the beam's momentum before the target.
  EXPECT_LT(p, NucleusMomentumFromEnergy(beam_, 100.0, 0));
}

TEST_F(ReferenceMomentum, KinematicFragmentWithoutAngularAcceptanceTakesTheUpperPeak) {
  gOptions->MainMechanism = kTwoBodyReaction;
  Creglage pickup(18, 23, 18);
  pickup.SetAllChargeStates(18);
  gSettingNucleus = &pickup;
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  kinematics.Allocate(64);
  // Each kinematics slot is filled, so the result does not depend on which slot the transport
  // reads.
  for (int slot = 0; slot < kKinematicsSlots; ++slot)
    kinematics.BuildForMonteCarlo(pickup, nullptr, nullptr, 100.0, 0, false, slot);
  gOptions->BrhoMaxMeanLeftRight = 3;
  const double p = SettingReferenceMomentum();
  ASSERT_GT(p, 0.0);
  distribution E(0.0, 1.0, 64);
  // The expected value is worked out in energy: the momentum distribution is converted, split into
  // two half centroids, and the upper one is converted back to momentum.
  MomentumToEnergyDistribution(*gCalc, *gStripperBlock->ExitMomentum(), E);
  double lower, upper;
  E.HalfCentroids(lower, upper);
  EXPECT_NEAR(p, NucleusMomentumFromEnergy(*gCalc, upper, 0), 1e-9 * p);
  // 7 selects no rule, so the result is 0 although the fragment gets through.
  gOptions->BrhoMaxMeanLeftRight = 7;
  EXPECT_EQ(SettingReferenceMomentum(), 0.0);
}

}  // namespace
}  // namespace zefa
