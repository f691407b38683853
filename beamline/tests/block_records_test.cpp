// The records that blocks keep for the transmission engine and the Monte Carlo:
// the target's phase space and kinematics, distribution summaries, ray points
// and the total transmission of a calculated fragment.
#include <gtest/gtest.h>

#include <cmath>

#include "beamline/distribution_summaries.h"
#include "beamline/tests/line_fixture.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"

namespace zefa {
namespace {

using testing::LineTest;
using BlockRecordsTest = LineTest;

TEST_F(BlockRecordsTest, PointCountChangeRecreatesEveryBlocksDistributions) {
  BLOCK* drift = AddDrift(1);
  BLOCK_Cible* target = gTargetBlock;
  // Kinematics starts with 8 points, different from both the default and the new count, so the 32
  // found later can only come from ResetBlocks.
  target->Kinematics().Allocate(8);
  const int saved = gDefaultBinCount;
  gDefaultBinCount = 32;
  ResetBlocks();
  EXPECT_EQ(drift->EntranceMomentum()->GetN(), 32);
  EXPECT_EQ(drift->X().positions->GetN(), 32);
  EXPECT_EQ(target->TargetPlane(1).distributions[6]->GetN(), 32);
  EXPECT_EQ(target->PhaseSpace().PointCount(), 32);
  EXPECT_EQ(target->SavedPhaseSpace().PointCount(), 32);
  EXPECT_EQ(target->Kinematics().PointCount(), 32);
  // The record is freed before the second reset to show that ResetBlocks resizes only what is
  // allocated.
  target->Kinematics().Free();
  // The bin count is a global, so it has to be put back before the test ends. The EXPECT checks
  // above do not leave the function, so this line is reached even when one of them fails.
  gDefaultBinCount = saved;
  ResetBlocks();
  EXPECT_EQ(target->Kinematics().PointCount(), 0);  // an empty record stays empty
  EXPECT_EQ(drift->EntranceMomentum()->GetN(), saved);
}

TEST_F(BlockRecordsTest, SaveFragmentDistributionsCopiesTheCurrentSet) {
  BLOCK_Cible* target = gTargetBlock;
  target->PhaseSpace().Coordinate(kXCoordinate).PutValue(3, 7);
  target->SaveFragmentDistributions();
  EXPECT_DOUBLE_EQ(target->SavedPhaseSpace().Coordinate(kXCoordinate).GetValue(3), 7);
}

// A setting calculation that leaves its traces in the target and the globals.
class MessySettingCalculation : public InterimTransportServices {
 public:
  // Changes one target coordinate, two plane ranges and the setting nucleus, after noting the Z it
  // was called with. The result 1234 is a marker that shows the caller passed this value through.
  double SettingNucleusMomentum() override {
    gTargetBlock->PhaseSpace().Coordinate(kXCoordinate).PutValue(0, 99);
    gTargetBlock->TargetPlane(0).distributions[0]->SetRange(-5, 5);
    gTargetBlock->TargetPlane(1).distributions[1]->SetRange(-7, 7);
    seen = gSettingNucleus->GetZ();
    gSettingNucleus->SetZNQ(1, 0, 1);
    return 1234;
  }
  int seen = 0;
};

TEST_F(BlockRecordsTest, SettingMomentumPutsTheTargetAndTheGlobalsBack) {
  Creglage setting(50, 82, 50);
  Ccalc calc(50, 82);
  gSettingNucleus = &setting;
  gCalc = &calc;
  auto services = std::make_unique<MessySettingCalculation>();
  // The raw pointer is taken before ownership moves to the installed services. It may be used only
  // while they stay installed, so seen is read before the previous services return.
  MessySettingCalculation* messy = services.get();
  auto previous = InstallTransportServices(std::move(services));
  BLOCK* drift = AddDrift(1);
  const Creglage carbon(6, 6, 6);
  EXPECT_DOUBLE_EQ(drift->Momentum(carbon, -1, 0), 1234);
  // Momentum puts the requested nucleus into the setting before it calls the service, so the
  // service sees Z = 6. Afterwards the setting shows 50 again, not the 1 written by the service.
  EXPECT_EQ(messy->seen, 6);
  EXPECT_EQ(setting.GetZ(), 50);
  EXPECT_DOUBLE_EQ(gTargetBlock->PhaseSpace().Coordinate(kXCoordinate).GetValue(0), 0);
  // The service altered only distribution 0 of this plane, to a maximum of 5. Agreement with its
  // neighbour 1 therefore shows that the range was restored.
  EXPECT_DOUBLE_EQ(gTargetBlock->TargetPlane(0).distributions[0]->GetXmax(),
                   gTargetBlock->TargetPlane(0).distributions[1]->GetXmax());
  EXPECT_NE(gTargetBlock->TargetPlane(1).distributions[1]->GetXmax(), 7);
  InstallTransportServices(std::move(previous));
  // Both globals point to local objects, so they are cleared before those go out of scope.
  gSettingNucleus = nullptr;
  gCalc = nullptr;
}

TEST_F(BlockRecordsTest, SummariesOfPlanesAndMomenta) {
  BLOCK* material = Add(kMaterialBlock);
  BLOCK* drift = AddDrift(1);
  const Creglage carbon(6, 6, 6);
  const double p0 = NucleusMomentumFromEnergy(carbon, 100, 0);
  // Both blocks get the same distributions, so a difference in their summaries comes from the kind
  // of block alone.
  for (BLOCK* b : {material, drift}) {
    b->X().positions->SetGaussian(-10, 10, 2, 1);
    b->X().angles->SetGaussian(-10, 10, -1, 2);
    for (distribution* d : {b->EntranceMomentum(), b->ExitMomentum()}) {
      *d = distribution(p0 - 50, p0 + 50, 100);
      d->SetGaussian(-50, 50, p0, 5);
    }
    StoreComponentStatistics(b, carbon);
  }
  const BLOCK_Component& plane = material->X();
  EXPECT_NEAR(plane.summaries[0].mean, 2, 1e-6);
  EXPECT_LT(plane.summaries[0].low, 2);
  EXPECT_GT(plane.summaries[0].high, 2);
  EXPECT_NEAR(plane.summaries[2].mean, -1, 1e-6);
  // Entry 3 repeats the angle summary of entry 2 in matter, while for the drift it stays 0.
  EXPECT_DOUBLE_EQ(plane.summaries[3].mean, plane.summaries[2].mean);  // matter only
  EXPECT_DOUBLE_EQ(drift->X().summaries[3].mean, 0);
  const auto& momenta = material->MomentumSummaries();
  EXPECT_NEAR(momenta[1].mean, p0, 1e-6);
  EXPECT_NEAR(momenta[3].mean, p0, 1e-6);
  // Entries 0 and 2 hold energies converted from the momenta in 1 and 3. Energy is not linear in
  // momentum, so the tolerance is wider than for the momentum means.
  EXPECT_NEAR(momenta[0].mean, 100, 0.1);  // MeV/u
  EXPECT_NEAR(momenta[2].mean, 100, 0.1);

  ClearComponentStatistics(material);
  EXPECT_DOUBLE_EQ(material->X().summaries[2].mean, 0);
  EXPECT_DOUBLE_EQ(material->MomentumSummaries()[0].high, 0);
}

TEST_F(BlockRecordsTest, TargetCorrelationsOrderTheEndsAndSignTheSlopes) {
  distrFour& set = gTargetBlock->PhaseSpace();
  const int n = set.PointCount();
  set.Coordinate(kMomentumCoordinate).SetRange(1000, 1010);  // the key: p rises
  // The other coordinates are tabulated against momentum, so the key has to be copied again after
  // each SetRange on the momentum coordinate.
  set.CopyKeyX();
  set.Coordinate(kXCoordinate).PutValue(0, 4);  // X falls with p
  set.Coordinate(kXCoordinate).PutValue(n, -6);
  set.Coordinate(kYCoordinate).PutValue(0, 1);
  set.Coordinate(kYCoordinate).PutValue(n, 3);
  BLOCK* drift = AddDrift(1);
  StoreTargetCorrelations(drift);
  const auto& c = drift->TargetCorrelations();
  // The ends are stored smaller first whatever the direction, and only the slope keeps the sign. X
  // runs from 4 to -6 over 10 MeV/c, giving -10 / 10 = -1; Y runs from 1 to 3, giving 2 / 10 =
  // 0.2.
  EXPECT_DOUBLE_EQ(c[0], -6);
  EXPECT_DOUBLE_EQ(c[1], 4);
  EXPECT_DOUBLE_EQ(c[2], 1);
  EXPECT_DOUBLE_EQ(c[3], 3);
  EXPECT_DOUBLE_EQ(c[4], 1000);
  EXPECT_DOUBLE_EQ(c[5], 1010);
  EXPECT_DOUBLE_EQ(c[6], -1.0);  // mm per MeV/c
  EXPECT_DOUBLE_EQ(c[7], 0.2);

  // With both momentum ends at 1000 the slope would divide by zero, so it is reported as
  // kAbsentValue.
  set.Coordinate(kMomentumCoordinate).SetRange(1000, 1000);
  set.CopyKeyX();
  StoreTargetCorrelations(drift);
  EXPECT_DOUBLE_EQ(drift->TargetCorrelations()[6], kAbsentValue);
}

TEST_F(BlockRecordsTest, ResetTransmissionStatisticsSkipsDisabledBlocks) {
  BLOCK* on = AddDrift(1);
  BLOCK* off = AddDrift(1);
  off->SetEnabled(false);
  for (BLOCK* b : {static_cast<BLOCK*>(gTargetBlock), on, off}) b->Statistics().Enter();
  // Gate statistics are kept apart from the block's own, and the reset has to reach both.
  gTargetBlock->GateStatistics(3).Enter();
  ResetTransmissionStatistics();
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 0);
  EXPECT_EQ(gTargetBlock->GateStatistics(3).Passed(0), 0);
  EXPECT_EQ(on->Statistics().Passed(0), 0);
  // The disabled block keeps the ray counted by Enter.
  EXPECT_EQ(off->Statistics().Passed(0), 1);
}

TEST_F(BlockRecordsTest, RayCubicJoinsTheExitPoints) {
  BLOCK* first = AddDrift(1);
  BLOCK* fit = Add(kFitBlock);
  BLOCK* drift = AddDrift(2);
  // -2 means that the block has no ray point of its own, and -8 that the optical block before it
  // has none.
  EXPECT_EQ(drift->PrepareRayCubics(), -2);
  drift->SetRayPoint(5, 1, -2, 0);
  EXPECT_EQ(drift->PrepareRayCubics(), -8);
  first->SetRayPoint(1, 2, 3, -1);  // the Fit block between is skipped
  // 1 reports cubics computed now, 2 that they were ready from the earlier call.
  EXPECT_EQ(drift->PrepareRayCubics(), 1);
  EXPECT_EQ(drift->PrepareRayCubics(), 2);
  EXPECT_NEAR(drift->RayPositionAt(0, 0), 1, 1e-12);
  // A ray point is x, its slope, y, its slope. For x the cubic is 1 + 2s + 0.5s^2 - 0.25s^3: at s
  // = 2 this gives 1 + 4 + 2 - 2 = 5 with slope 2 + 2 - 3 = 1. Outside the drift's length, 0 to 2,
  // there is no value.
  EXPECT_NEAR(drift->RayPositionAt(2, 0), 5, 1e-9);
  EXPECT_NEAR(drift->RayPositionAt(2, 1), -2, 1e-9);
  EXPECT_NEAR(drift->RaySlopeAt(0, 0), 2, 1e-9);
  EXPECT_NEAR(drift->RaySlopeAt(2, 0), 1, 1e-9);
  EXPECT_NEAR(drift->RaySlopeAt(0, 1), -1, 1e-9);
  EXPECT_DOUBLE_EQ(drift->RayPositionAt(2.1, 0), kAbsentValue);
  EXPECT_DOUBLE_EQ(drift->RayPositionAt(-0.1, 0), kAbsentValue);

  struct Case {
    BLOCK* block;
    int reason;
  };
  BLOCK* material = Add(kMaterialBlock);
  BLOCK* empty = AddDrift(0);
  const Case cases[] = {{gTargetBlock, -3}, {gStripperBlock, -4}, {material, -5}, {empty, -6}, {fit, -6}};
  for (const Case& c : cases) {
    // Each block gets a ray point first, so a refusal cannot come from a missing one. Zero length
    // gives -6, for the empty drift as well as the fit block.
    c.block->SetRayPoint(0, 0, 0, 0);
    EXPECT_EQ(c.block->PrepareRayCubics(), c.reason) << c.block->GetLabel();
  }
  EXPECT_DOUBLE_EQ(material->RayPositionAt(0, 0), kAbsentValue);

  // The static reset clears the points of the whole line and makes prepared cubics invalid, so
  // drift reports -2 again instead of 2.
  BLOCK::ResetRayPoints();
  EXPECT_EQ(drift->PrepareRayCubics(), -2);
}

TEST_F(BlockRecordsTest, TotalTransmissionStopsBehindTheLastOpticalBlock) {
  BLOCK* drift = AddDrift(1);
  BLOCK* material = Add(kMaterialBlock);  // no optics behind: not counted
  gCalcBlock->Rebuild();
  Ccalc fragment(6, 6);
  fragment.ResizeResults();
  fragment.SetResult(gTargetBlock->FirstResultColumn(), 0.5);
  fragment.SetResult(gStripperBlock->FirstResultColumn(), 0.8);
  fragment.SetResult(drift->FirstResultColumn(), 0.25);
  fragment.SetResult(material->FirstResultColumn(), 0.1);
  // 0.5 * 0.8 * 0.25 = 0.1; counting the material behind the drift would give 0.01.
  EXPECT_DOUBLE_EQ(fragment.ComputeTotalTransmission(), 0.1);
  EXPECT_DOUBLE_EQ(fragment.GetResult(kSlotTotalTransmission), 0.1);

  CreateBlock(kFaradayCupBlock, nullptr, gStripperBlock);  // optics behind a cup do not count
  gCalcBlock->Rebuild();
  // The new cup shifts the column layout, so the results are resized after Rebuild and filled
  // again through the new column numbers. The product now ends at the cup: 0.5 * 0.8 = 0.4.
  fragment.ResizeResults();
  fragment.SetResult(gTargetBlock->FirstResultColumn(), 0.5);
  fragment.SetResult(gStripperBlock->FirstResultColumn(), 0.8);
  EXPECT_DOUBLE_EQ(fragment.ComputeTotalTransmission(), 0.4);
}

}  // namespace
}  // namespace zefa
