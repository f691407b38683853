/*
 * Checks the production of secondaries in a block behind the target, first directly and then
 * through the line. ProduceInSecondaryTarget takes one producer and adds a record with a point for
 * each accepted nucleus to a D2calcArray. TransmitNucleusAlongLine does this for a passing beam,
 * keeping the producer in gP2calcLists[0] and the products in gD2calcLists[0]. A later
 * transmission under the secondary-target mechanism reads its rate from there, so the producer has
 * to go through the line first.
 */
#include "engine/secondary_target_production.h"

#include <gtest/gtest.h>

#include "beamline/block_kinds.h"
#include "engine/line_transmission.h"
#include "engine/result_registry.h"
#include "engine/tests/target_line_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"
#include "settings/secondary_target_options.h"

namespace zefa {
namespace {

using testing::TargetLine;

// A beryllium production block behind the stripper and a producer of 40Ar
// at 100 MeV/u entering it; a few nuclei below argon in the chart.
class SecondaryTargetTest : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    // Whole copies, taken before the test changes the chart and the options, so that TearDown can
    // put them back.
    savedChart_ = gNuclideStateTable;
    savedOptions_ = gSecondaryTargetOptions;
    AllocateChartTables();
    for (const Celement& n : kCharted) SetNuclideState(n, kStateBetaMinus);
    block_ = static_cast<BLOCK_M*>(CreateBlock(kMaterialBlock, "Be", nullptr));
    block_->Material() = Compound(4, 200, kMgPerCm2);
    block_->SetProductionTarget(true);
    gCalcBlock->Rebuild();
    // Set by hand, because the direct tests do not send the producer through the line.
    producer_.rate = 1e6;
    producer_.entranceEnergy = 100;
    producer_.entranceEnergySigma = 0.5;
  }
  void TearDown() override {
    ClearResults();
    gNuclideStateTable = savedChart_;
    gSecondaryTargetOptions = savedOptions_;
    TargetLine::TearDown();
  }
  int Produce() { return ProduceInSecondaryTarget(list_, producer_, *block_); }

  // The tests address these by index: 0 to 2 are possible products, 3 is the producer itself.
  inline static const Celement kCharted[] = {Celement(17, 20, 17), Celement(16, 18, 16), Celement(12, 14, 12),
                                             Celement(18, 22, 18)};
  ChartTable savedChart_;
  SecondaryTargetOptions savedOptions_;
  BLOCK_M* block_ = nullptr;
  P2calc producer_{Creglage(18, 22, 18), kProjectileFragmentation};
  D2calcArray list_;
};

// A window is given by two corners, each a Z followed by an N. The corners may come in either
// order, and the bounds belong to the window: Z = 10 with N = 20 is inside.
TEST(ProductionWindow, BoundsInEitherOrder) {
  struct Case {
    NucleusRange window;
    int Z, N;
    bool inside;
  };
  const Case cases[] = {{{10, 10, 20, 20}, 15, 15, true},  {{20, 20, 10, 10}, 15, 15, true},
                        {{10, 10, 20, 20}, 21, 15, false}, {{10, 10, 20, 20}, 15, 9, false},
                        {{10, 10, 20, 20}, 10, 20, true}};
  for (const Case& c : cases) EXPECT_EQ(InProductionWindow(c.window, c.Z, c.N), c.inside) << c.Z << " " << c.N;
}

TEST_F(SecondaryTargetTest, ChartedLighterNucleiGetAPoint) {
  EXPECT_EQ(Produce(), 3);  // not the producer itself
  for (const Celement& n : {kCharted[0], kCharted[1], kCharted[2]}) {
    const D2calc* record = list_.Find(n);
    ASSERT_NE(record, nullptr) << n.GetZ();
    // One producer leaves one point per nucleus, which is why the record's totals below equal
    // those of the point.
    ASSERT_EQ(record->Points().size(), 1u);
    const P2D& point = record->Points()[0];
    // The point keeps the address of the producer, so the producer must outlive the list's use.
    EXPECT_EQ(point.producer, &producer_);
    EXPECT_GT(point.rate, 0);
    // Beam rate times cross section times target atoms per millibarn; the tolerance is relative to
    // the rate.
    EXPECT_NEAR(point.rate, producer_.rate * point.crossSection * block_->Material().AtomsPerMillibarn(),
                1e-9 * point.rate);
    EXPECT_GT(point.energy, 0);
    EXPECT_LT(point.energy, producer_.entranceEnergy);
    EXPECT_GE(point.energy, point.energyLow);
    EXPECT_LE(point.energy, point.energyHigh);
    EXPECT_GT(point.angleSigmaX, 0);
    EXPECT_DOUBLE_EQ(record->crossSection, point.crossSection);
    EXPECT_DOUBLE_EQ(record->total, point.rate);
  }
  EXPECT_EQ(list_.Find(kCharted[3]), nullptr);
}

TEST_F(SecondaryTargetTest, ThresholdAndWindowLeaveNucleiOut) {
  gSecondaryTargetOptions.threshold = 1e30;
  EXPECT_EQ(Produce(), 0);
  // A rejected nucleus must not leave an empty record behind either.
  EXPECT_EQ(list_.Count(), 0);
  // Puts the threshold back, so that the window alone decides in the second half.
  gSecondaryTargetOptions = savedOptions_;
  // Z from 16 to 17 with N from 0 to 200 keeps the first two charted nuclei and drops the one with
  // Z = 12.
  gSecondaryTargetOptions.daughterRange = NucleusRange(16, 0, 17, 200);
  EXPECT_EQ(Produce(), 2);
  EXPECT_EQ(list_.Find(kCharted[2]), nullptr);
}

TEST_F(SecondaryTargetTest, ProjectileAndMethodsAreRestored) {
  // The production may work with its own projectile and methods, but the caller has to find its
  // settings unchanged.
  gOptions->VelocityMethod = 3;
  gOptions->MomentumMethod = 3;
  Cproj* projectile = gProjectile;
  Produce();
  EXPECT_EQ(gProjectile, projectile);
  EXPECT_EQ(gOptions->VelocityMethod, 3);
  EXPECT_EQ(gOptions->MomentumMethod, 3);
}

TEST_F(SecondaryTargetTest, GaussianMethodDropsNucleiThatStopInTheBlock) {
  gSecondaryTargetOptions.method = 1;
  EXPECT_EQ(Produce(), 3);
  list_.Clear();
  // A hundred times the thickness of SetUp, 20000 instead of 200 mg/cm2, so that none of the three
  // nuclei gets out.
  block_->Material() = Compound(4, 20000, kMgPerCm2);
  EXPECT_EQ(Produce(), 0);
}

TEST_F(SecondaryTargetTest, TransmissionStoresTheProducerAndTheSecondaryMechanismReadsIt) {
  SetTarget(300);
  BLOCK* drift = CreateBlock(kDriftBlock, nullptr, nullptr);
  // Without slits the drift cuts nothing in either plane.
  drift->Plane(0).slits.SetEnabled(false);
  drift->Plane(1).slits.SetEnabled(false);
  gCalcBlock->Rebuild();
  Ccalc beam = Beam();
  TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true);
  ASSERT_GT(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true), 0);
  // The beam has gone through twice by now and must still be stored once.
  ASSERT_EQ(gP2calcLists[0].Count(), 1);
  const P2calc& stored = gP2calcLists[0].At(0);
  EXPECT_TRUE(stored.IsSameNucleus(beam));
  // The stored rate is the beam intensity times the transmissions of target, stripper and
  // production block.
  EXPECT_NEAR(stored.rate, beam_.GetIntensity(kPps) * beam.GetResult(gTargetBlock->FirstResultColumn()) *
                               beam.GetResult(gStripperBlock->FirstResultColumn()) *
                               beam.GetResult(block_->FirstResultColumn()),
              1e-6 * stored.rate);
  const D2calc* record = gD2calcLists[0].Find(kCharted[1]);
  ASSERT_NE(record, nullptr);
  // The producer knows how many points it made, so that the linked rates add up.
  EXPECT_EQ(stored.links, gD2calcLists[0].TotalLinks());
  EXPECT_DOUBLE_EQ(gP2calcLists[0].SumRates(false), stored.rate);

  // A second transmission of the producer adds nothing.
  ASSERT_GT(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true), 0);
  EXPECT_EQ(gP2calcLists[0].Count(), 1);
  EXPECT_EQ(record->Points().size(), 1u);

  // Holds to the end of the test; the transmissions below take their production from the stored
  // lists.
  ScopedValue<int> mechanism(gOptions->MainMechanism, kSecondaryTarget1);
  Ccalc product(kCharted[1].GetZ(), kCharted[1].GetN());
  EXPECT_GT(TransmitNucleusAlongLine(product, nullptr, nullptr, true, true), 0);
  EXPECT_EQ(product.GetResult(kSlotTargetCrossSection), record->crossSection);
  EXPECT_GT(product.GetResult(kSlotIonProductionRate), 0);
  // The line can lose ions but not add them; the small factor allows for rounding.
  EXPECT_LE(product.GetResult(kSlotIonProductionRate), record->total * 1.000001);
  // This nucleus is not in the chart, so the producer made no record for it, and the transmission
  // reports that by its code.
  Ccalc absent(10, 10);
  EXPECT_EQ(TransmitNucleusAlongLine(absent, nullptr, nullptr, true, true), kNoProductionRecord);
}

}  // namespace
}  // namespace zefa
