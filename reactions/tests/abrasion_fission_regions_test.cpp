/*
 * Tests the three fissile regions that stand for the fission of a fast heavy beam: their default
 * nuclei, the rule for keeping user values, saving and restoring, and the calculation from
 * prefragments. A calculation leaves its results in numbered slots, and TakeComputed moves them
 * into the region nuclei; slot 3 holds the electromagnetic part, which is merged into region 0.
 * The last test covers the rows of the global fusion target table. Beam, target and options are
 * shared globals, so they must be set before a region is built or calculated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/af_fissile_region.h"
#include "reactions/fission_entrance_runs.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "numerics/distribution2.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"

namespace zefa {
namespace {

class AbrasionFissionRegionTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as UseBeam then chooses 238U at 1000 on a target of Z 4
    // in the environment it prepares.
    EvaporationTest::SetUp();
    UseBeam(92, 146, 1000, 4, 100);
  }
};

TEST_F(AbrasionFissionRegionTest, IsSameAllowsOnePercent) {
  const AF_FissileNucleus reference(92, 146, 100, 20, 5);
  struct Case {
    double factor;
    bool same;
  };
  // The factors stay clear of the exact limit: 0.9 percent off still counts as the same nucleus,
  // 1.5 percent does not.
  for (const Case& c : {Case{1.009, true}, Case{0.991, true}, Case{1.015, false}, Case{0.985, false},
                        Case{1.02, false}}) {
    // Cross section and excitation energy are varied one at a time, so either alone must be able
    // to break the equality.
    EXPECT_EQ(AF_FissileNucleus(92, 146, 100 * c.factor, 20, 5).IsSame(reference), c.same) << c.factor;
    EXPECT_EQ(AF_FissileNucleus(92, 146, 100, 20 * c.factor, 5).IsSame(reference), c.same) << c.factor;
  }
  // One neutron less makes a different nucleus, even with equal cross section and energies.
  EXPECT_FALSE(AF_FissileNucleus(92, 145, 100, 20, 5).IsSame(reference));
}

TEST_F(AbrasionFissionRegionTest, DefaultsOfUranium238) {
  const AF_FissileRegion region;
  struct Case {
    int Z, N;
    double cs, ex;
  };
  const Case cases[] = {{92, 145, 300, 25}, {90, 142, 1000, 100}, {88, 138, 800, 250}};
  for (int i = 0; i < 3; ++i) {
    AF_FissileNucleus& n = const_cast<AF_FissileRegion&>(region).Nucleus(i);
    EXPECT_EQ(n.GetZ(), cases[i].Z);
    EXPECT_EQ(n.GetN(), cases[i].N);
    EXPECT_EQ(n.GetCrossSection(), cases[i].cs);
    EXPECT_EQ(n.GetExcitationEnergy(), cases[i].ex);
    EXPECT_EQ(n.GetSecondEnergy(), 5);
  }
}

TEST_F(AbrasionFissionRegionTest, BeamEnergyWindowDecidesWhetherUserValuesStay) {
  struct Case {
    double energy;
    bool kept;
  };
  // The offsets from 1000 are 5 and 15 percent on both sides, so the edge of the window lies
  // between them.
  for (const Case& c : {Case{1050, true}, Case{950, true}, Case{1150, false}, Case{850, false}}) {
    // The region must be built at 1000, because Ensure compares the later beam energy with the one
    // the region belongs to.
    beam_->SetEnergy(1000);
    AF_FissileRegion region;
    region.Nucleus(1).SetValues(123, 45, 6);
    beam_->SetEnergy(c.energy);
    EXPECT_EQ(region.Ensure(true), c.kept) << c.energy;
    // Outside the window the region falls back to its default, 1000 mb for nucleus 1.
    EXPECT_EQ(region.Nucleus(1).GetCrossSection(), c.kept ? 123 : 1000) << c.energy;
    EXPECT_EQ(region.Nucleus(1).IsDefault(), !c.kept);
  }
}

TEST_F(AbrasionFissionRegionTest, UpdateAndRestoreUndoEdits) {
  AF_FissileRegion region;
  region.Restore(nullptr);  // nothing saved: nothing happens
  EXPECT_TRUE(region.Nucleus(0).IsDefault());
  // A copy is edited, so the global options stay as they were.
  ProgramOptions options = *gOptions;
  options.MainMechanism = 5;
  options.AbrasionFissionRegions = 3;
  // Update is the moment of saving: what is changed after it, the nucleus and MainMechanism here,
  // is what Restore has to undo.
  region.Update(&options);
  region.Nucleus(0).SetValues(1, 2, 3);
  options.MainMechanism = 0;
  region.Restore(&options);
  EXPECT_EQ(region.Nucleus(0).GetCrossSection(), 300);
  // The saved value 300 is back, yet the nucleus does not count as a default one after the
  // restore.
  EXPECT_FALSE(region.Nucleus(0).IsDefault());
  EXPECT_EQ(options.MainMechanism, 5);
  EXPECT_EQ(options.AbrasionFissionRegions, 3);
}

TEST_F(AbrasionFissionRegionTest, CalculateGivesThreeRegionsOfRisingExcitation) {
  gOptions->AbrasionFissionZbCoef = 0.92;  // prefragments down to Z 85 keep the run short
  AF_FissileRegion region;
  region.Calculate(false);
  const AF_FissileNucleus* em = region.Computed(3);
  ASSERT_NE(em, nullptr);
  EXPECT_EQ(em->GetZ(), 92);
  ASSERT_NE(region.Work(0), nullptr);
  // The working curve of region 0 must have its own abscissa for every point, as its energy steps
  // are not equal.
  const auto* grid = dynamic_cast<const distribution2*>(region.Work(0));
  ASSERT_NE(grid, nullptr);
  const double E0 = grid->GetXAt(0);
  // The grid is geometric: 32 steps of constant ratio q lead from E0 to 700, so point 5 lies at E0
  // * q^5.
  const double q = std::pow(700 / E0, 1.0 / 32);
  EXPECT_NEAR(grid->GetXAt(32), 700, 1e-9);
  EXPECT_NEAR(grid->GetXAt(5), E0 * std::pow(q, 5), 1e-9);
  // Copied by value, because the figures from before the merge are needed after the slots have
  // been taken.
  const AF_FissileNucleus abrasion = *region.Computed(0);
  for (int i = 0; i < 3; ++i) region.TakeComputed(i);
  // The low region merges the abrasion and electromagnetic results; the larger names the nucleus.
  const AF_FissileNucleus& low = region.Nucleus(0);
  EXPECT_NEAR(low.GetCrossSection(), abrasion.GetCrossSection() + em->GetCrossSection(), 1e-9);
  EXPECT_TRUE(low.IsSameNucleus(abrasion.GetCrossSection() >= em->GetCrossSection() ? abrasion : *em));
  // The merged excitation energy is weighted by cross section: 300 mb at 20 MeV with 100 mb at 60
  // MeV would give 12000 / 400 = 30 MeV.
  const double mixed = (abrasion.GetExcitationEnergy() * abrasion.GetCrossSection() +
                        em->GetExcitationEnergy() * em->GetCrossSection()) / low.GetCrossSection();
  EXPECT_NEAR(low.GetExcitationEnergy(), mixed, 1e-9);
  double previous = 0;
  for (int i = 0; i < 3; ++i) {
    const AF_FissileNucleus& n = region.Nucleus(i);
    std::printf("region %d: Z %d N %d  %.1f mb  %.1f MeV\n", i, n.GetZ(), n.GetN(), n.GetCrossSection(),
                n.GetExcitationEnergy());
    // 69 is 0.75 * 92, a wider limit than the Z 85 at which this run ends.
    EXPECT_GE(n.GetZ(), 69);
    EXPECT_LE(n.GetZ(), 92);
    EXPECT_GT(n.GetCrossSection(), 0);
    // Starting from 0, this also requires the first region to have a positive excitation energy.
    EXPECT_GT(n.GetExcitationEnergy(), previous);
    previous = n.GetExcitationEnergy();
  }
}

TEST_F(AbrasionFissionRegionTest, EmptyRegionsGetAnEmptyNucleus) {
  UseBeam(18, 22, 500, 4, 100);
  gOptions->AbrasionFissionZbCoef = 0.9;
  // With boundaries this high the two upper regions receive no prefragment at all.
  gOptions->AbrasionFissionEboundary = {1e6, 2e6};  // every prefragment in the low region
  AF_FissileRegion region;
  EXPECT_EQ(region.BuildRegionsFromAbrasion(false), 1);
  for (int i = 1; i < 3; ++i) {
    ASSERT_NE(region.Computed(i), nullptr);
    // An empty region still gets an object, with Z 1, N 1 and no cross section, so callers find no
    // null pointer there.
    EXPECT_EQ(region.Computed(i)->GetZ(), 1);
    EXPECT_EQ(region.Computed(i)->GetN(), 1);
    EXPECT_EQ(region.Computed(i)->GetCrossSection(), 0);
  }
}

TEST_F(AbrasionFissionRegionTest, ALowRegionWithoutCrossSectionKeepsItsNucleus) {
  UseBeam(18, 22, 500, 4, 100);
  gOptions->AbrasionFissionZbCoef = 0.9;
  gOptions->AbrasionFissionEboundary = {1e-4, 2e-4};  // every prefragment above the low region
  AF_FissileRegion region;
  region.BuildRegionsFromAbrasion(false);
  ASSERT_NE(region.Computed(0), nullptr);
  ASSERT_EQ(region.Computed(0)->GetCrossSection(), 0);
  // Slot 3 must be empty, since an electromagnetic part would be merged into region 0 and give it
  // a cross section.
  ASSERT_EQ(region.Computed(3), nullptr);
  region.Nucleus(0).SetValues(11, 22, 33);
  // Taking a result without cross section must leave the user's 11 and 22 in place.
  region.TakeComputed(0);
  EXPECT_EQ(region.Nucleus(0).GetCrossSection(), 11);
  EXPECT_EQ(region.Nucleus(0).GetExcitationEnergy(), 22);
}

TEST_F(AbrasionFissionRegionTest, FusionFissionRowsComputeTheirRange) {
  UseBeam(20, 28, 6, 82, 1);
  gFusionCompound = new C_fusion_compound(*beam_, gTargetBlock->Material());
  // The rows are cleared first, so a positive sum below can come only from this calculation.
  for (auto& row : gFusionTargetTable) row = FusionTargetPoint{};
  FusionFissionProbability(false, 0, 5, nullptr);
  for (const auto& row : gFusionTargetTable) EXPECT_GT(row.FirstChanceFissionCS + row.EvaporationCS, 0);
  // Row 1 alone: the other rows keep their de-excitation columns.
  gFusionTargetTable[0].FirstChanceFissionCS = gFusionTargetTable[2].FirstChanceFissionCS = -5;
  // No calculation gives a negative cross section, so a remaining -5 marks a row that was not
  // touched.
  gFusionTargetTable[1].FirstChanceFissionCS = -5;
  FusionFissionProbability(false, 0, 1, nullptr);
  EXPECT_EQ(gFusionTargetTable[0].FirstChanceFissionCS, -5);
  EXPECT_EQ(gFusionTargetTable[2].FirstChanceFissionCS, -5);
  EXPECT_GE(gFusionTargetTable[1].FirstChanceFissionCS, 0);
  // The checks above are EXPECT and do not leave the test, so the global compound is released even
  // after a failure.
  delete gFusionCompound;
  gFusionCompound = nullptr;
}

}  // namespace
}  // namespace zefa
