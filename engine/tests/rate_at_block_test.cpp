#include "engine/rate_at_block.h"

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"

namespace zefa {
namespace {

// Target 1 mg/cm2 carbon, stripper 2 mg/cm2 beryllium, a drift, a Fit block and
// a disabled drift; block transmissions 0.5 (target), 0.8 (stripper), 0.9 (drift)
// and 0.1 (Fit, never used).
class RateAtBlockTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(6, 1.0, kMgPerCm2);
    gStripperBlock->Material() = Compound(4, 2.0, kMgPerCm2);
    drift_ = AddDrift(1.0);
    fit_ = Add(kFitBlock);
    disabled_ = AddDrift(1.0);
    LayOut();
    disabled_->SetEnabled(false);
  }

  Ccalc Entry(int Z, int N, int mechanism, double target, double stripper) const {
    Ccalc entry(Z, N);
    entry.SetMechanism(mechanism);
    entry.SetResult(kSlotTargetCrossSection, target);
    entry.SetResult(kSlotStripperCrossSection, stripper);
    const std::pair<BLOCK*, double> factors[] = {
        {gTargetBlock, 0.5}, {gStripperBlock, 0.8}, {drift_, 0.9}, {fit_, 0.1}};
    for (const auto& [block, factor] : factors)
      if (block->IsEnabled()) entry.SetResult(block->FirstResultColumn(), factor);
    return entry;
  }
  // Beam x production probability of an entry with the given cross sections.
  double Produced(double target, double stripper) const {
    return kBeamPps * (gTargetBlock->Material().AtomsPerMillibarn() * target +
                       gStripperBlock->Material().AtomsPerMillibarn() * stripper);
  }

  BLOCK* drift_ = nullptr;
  BLOCK* fit_ = nullptr;
  BLOCK* disabled_ = nullptr;
};

TEST_F(RateAtBlockTest, TransmissionsUpToTheBlock) {
  testing_fixtures::Store(Entry(16, 20, kProjectileFragmentation, 10.0, 2.0));
  const double produced = Produced(10.0, 2.0);
  struct Case { const BLOCK* block; bool include; double factor; };
  const Case cases[] = {
      {gTargetBlock, false, 1.0},
      {gTargetBlock, true, 0.5},
      {gStripperBlock, false, 0.5},
      {drift_, true, 0.5 * 0.8 * 0.9},
      {nullptr, false, 0.5 * 0.8 * 0.9},    // whole line; the Fit block is skipped
      {fit_, true, 0.5 * 0.8 * 0.9},        // never met
      {disabled_, false, 0.5 * 0.8 * 0.9},  // never met
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(RateAtBlock(c.block, 0, c.include), produced * c.factor)
        << (c.block ? c.block->GetLabel() : "none") << " " << c.include;
}

TEST_F(RateAtBlockTest, IndexOutsideTheRegistryTakesTheWorkingFragment) {
  calc_ = Entry(16, 20, kProjectileFragmentation, 4.0, 0.0);
  const double rate = Produced(4.0, 0.0) * 0.5;
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, 0, false), rate);  // empty registry
  testing_fixtures::Store(Entry(16, 20, kProjectileFragmentation, 10.0, 2.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, -1, false), rate);
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, 1, false), rate);
}

TEST_F(RateAtBlockTest, TheUnreactedBeamIsProducedWithCertainty) {
  testing_fixtures::Store(Entry(18, 22, kProjectileFragmentation, 123.0, 45.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(nullptr, 0, true), kBeamPps * 0.5 * 0.8 * 0.9);
  EXPECT_TRUE(gResults[0]->IsSetting());
  // Under another mechanism the beam nucleus is an ordinary product.
  testing_fixtures::Store(Entry(18, 22, kFusionResidue, 10.0, 0.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 1, false), Produced(10.0, 0.0));
}

TEST_F(RateAtBlockTest, IsolAndSecondaryTargetProduction) {
  gOptions->MainMechanism = kIsolMethod;
  testing_fixtures::Store(Entry(16, 20, kIsolMethod, 0.25, 7.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 0, false), kBeamPps * 0.25);

  auto* layer = static_cast<BLOCK_M*>(Add(kMaterialBlock));
  layer->Material() = Compound(13, 100.0, kMgPerCm2);
  layer->SetProductionTarget(true);
  LayOut();
  gOptions->MainMechanism = kProjectileFragmentation;
  testing_fixtures::Store(Entry(16, 20, kSecondaryTarget1, 3.0, 7.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 1, false), kBeamPps * layer->Material().AtomsPerMillibarn() * 3.0);
  // No second production layer: the target and stripper.
  testing_fixtures::Store(Entry(16, 20, kSecondaryTarget2, 3.0, 7.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 2, false), Produced(3.0, 7.0));
}

}  // namespace
}  // namespace zefa
