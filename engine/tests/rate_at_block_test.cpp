/*
 * Checks the rate of a fragment along the line: beam intensity times production probability times
 * the transmissions of the blocks passed. The tests build entries with known cross sections and
 * block factors, store them in the registry and compare RateAtBlock and StoppedRateInBlock with
 * products worked out by hand. Result columns depend on the layout, so entries are made after
 * LayOut. The last group checks which block YieldGateBlock picks from a code in the plot options.
 */
#include "engine/rate_at_block.h"

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "settings/plot_options.h"

namespace zefa {
namespace {

using testing::LineTest;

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

  // Reads the column of each listed block at the time of the call, so it has to follow the last
  // LayOut. Disabled blocks get no factor.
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
    // Thin-target sum over both materials. With 10 mb in the target and 2 mb in the stripper it is
    // 5.01e-8 x 10 + 1.34e-7 x 2 = 7.7e-7 per beam particle.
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
  // Without include the block's own transmission is left out: 1.0 at the target, 0.5 at the
  // stripper. A block the walk does not meet gives the rate behind the whole line, 0.5 x 0.8 x 0.9
  // = 0.36, whatever include says. Had the Fit block's 0.1 been used, the result would be ten
  // times smaller.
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
  // The working fragment has 4 mb and the registered one 10 mb, so the rate tells which was taken.
  // With one entry stored only index 0 is inside; -1 and 1 both fall back.
  calc_ = Entry(16, 20, kProjectileFragmentation, 4.0, 0.0);
  const double rate = Produced(4.0, 0.0) * 0.5;
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, 0, false), rate);  // empty registry
  testing_fixtures::Store(Entry(16, 20, kProjectileFragmentation, 10.0, 2.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, -1, false), rate);
  EXPECT_DOUBLE_EQ(RateAtBlock(gStripperBlock, 1, false), rate);
}

TEST_F(RateAtBlockTest, TheUnreactedBeamIsProducedWithCertainty) {
  testing_fixtures::Store(Entry(18, 22, kProjectileFragmentation, 123.0, 45.0));
  // The stored 123 and 45 mb are ignored: the production probability is 1 and only the
  // transmissions, 0.36 in all, reduce the beam.
  EXPECT_DOUBLE_EQ(RateAtBlock(nullptr, 0, true), kBeamPps * 0.5 * 0.8 * 0.9);
  EXPECT_TRUE(gResults[0]->IsSetting());
  // Under another mechanism the beam nucleus is an ordinary product.
  testing_fixtures::Store(Entry(18, 22, kFusionResidue, 10.0, 0.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 1, false), Produced(10.0, 0.0));
}

TEST_F(RateAtBlockTest, IsolAndSecondaryTargetProduction) {
  gOptions->MainMechanism = kIsolMethod;
  testing_fixtures::Store(Entry(16, 20, kIsolMethod, 0.25, 7.0));
  // For ISOL the target value is itself the probability, with no areal density applied, and the
  // stripper's 7 is ignored.
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 0, false), kBeamPps * 0.25);

  auto* layer = static_cast<BLOCK_M*>(Add(kMaterialBlock));
  layer->Material() = Compound(13, 100.0, kMgPerCm2);
  // This flag makes the layer the place of production for kSecondaryTarget1: its own areal density
  // multiplies the 3 mb and the stripper value plays no part. The entry's mechanism decides this,
  // since the main mechanism is fragmentation here.
  layer->SetProductionTarget(true);
  // The added block needs its result columns before the next Entry call reads them.
  LayOut();
  gOptions->MainMechanism = kProjectileFragmentation;
  testing_fixtures::Store(Entry(16, 20, kSecondaryTarget1, 3.0, 7.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 1, false), kBeamPps * layer->Material().AtomsPerMillibarn() * 3.0);
  // No second production layer: the target and stripper.
  testing_fixtures::Store(Entry(16, 20, kSecondaryTarget2, 3.0, 7.0));
  EXPECT_DOUBLE_EQ(RateAtBlock(gTargetBlock, 2, false), Produced(3.0, 7.0));
}

// A material block behind the drift: 30 % of the fragments react in it, 25 %
// leave it.
class StoppedRateTest : public RateAtBlockTest {
 protected:
  // In the material block's row, slot 0 is the transmission, slot 5 the unreacted and slot 7 the
  // unstopped fraction. The extra drift is disabled again after the second LayOut.
  void SetUp() override {
    RateAtBlockTest::SetUp();
    material_ = Add(kMaterialBlock);
    LayOut();
    disabled_->SetEnabled(false);
    Ccalc entry = Entry(16, 20, kProjectileFragmentation, 10.0, 2.0);
    const int row = material_->FirstResultColumn();
    entry.SetResult(row, 0.6);
    entry.SetResult(row + 5, 0.9);
    entry.SetResult(row + 7, 0.25);
    testing_fixtures::Store(entry);
  }
  BLOCK* material_ = nullptr;
};

TEST_F(StoppedRateTest, RateEnteringTimesUnreactedTimesStopped) {
  const double produced = Produced(10.0, 2.0);
  // The unstopped 0.25 leaves 0.75 stopped, so the share is 0.36 x 0.75 x 0.9 = 0.243 of the
  // produced rate. The block's transmission of 0.6 does not enter.
  EXPECT_DOUBLE_EQ(StoppedRateInBlock(material_, 0), produced * 0.5 * 0.8 * 0.9 * 0.75 * 0.9);
  // Not met on the walk: the rate after the line.
  EXPECT_DOUBLE_EQ(StoppedRateInBlock(disabled_, 0), produced * 0.5 * 0.8 * 0.9 * 0.6);
  EXPECT_DOUBLE_EQ(StoppedRateInBlock(nullptr, 0), RateAtBlock(nullptr, 0, false));
  // A drift has no unreacted and unstopped slots: nothing stops in it.
  EXPECT_EQ(StoppedRateInBlock(drift_, 0), 0.0);
}

TEST_F(StoppedRateTest, AFactorNeverComputedGivesNoRate) {
  struct Case { const char* what; BLOCK* block; int slot; double stopped; double entering; double leaving; };
  const double produced = Produced(10.0, 2.0);
  const double beforeMaterial = produced * 0.5 * 0.8 * 0.9;
  // An absent factor ahead of the material block removes all three rates. Inside the block the
  // damage is local: without the transmission only the leaving rate is lost, without the unreacted
  // or unstopped fraction only the stopped rate.
  const Case cases[] = {
      {"target", gTargetBlock, 0, 0, 0, 0},
      {"drift", drift_, 0, 0, 0, 0},
      {"material transmission", material_, 0, beforeMaterial * 0.75 * 0.9, beforeMaterial, 0},
      {"material unreacted", material_, 5, 0, beforeMaterial, beforeMaterial * 0.6},
      {"material unstopped", material_, 7, 0, beforeMaterial, beforeMaterial * 0.6},
  };
  for (const Case& c : cases) {
    Ccalc& entry = *gResults[0];
    const int column = c.block->FirstResultColumn() + c.slot;
    const double kept = entry.GetResult(column);
    entry.SetResult(column, kAbsentValue);
    EXPECT_DOUBLE_EQ(StoppedRateInBlock(material_, 0), c.stopped) << c.what;
    EXPECT_DOUBLE_EQ(RateAtBlock(material_, 0, false), c.entering) << c.what;
    EXPECT_DOUBLE_EQ(RateAtBlock(material_, 0, true), c.leaving) << c.what;
    // The registered entry is changed in place, so the value goes back before the next row.
    entry.SetResult(column, kept);
  }
}

// Target, stripper, D1, a wedge, D2, a Wien filter and seven material blocks.
class YieldGateBlockTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    for (int kind : {kDipoleBlock, kWedgeBlock, kDipoleBlock, kWienBlock}) blocks_.push_back(Add(kind));
    for (int i = 0; i < 7; ++i) blocks_.push_back(Add(kMaterialBlock));
    options_.useCondition = 1;
    // The global points at a member of the fixture; TearDown clears it before that member is gone.
    gPlotOptions = &options_;
  }
  void TearDown() override {
    gPlotOptions = nullptr;
    LineTest::TearDown();
  }
  BLOCK* Gate(const char* code, const BLOCK* plotted) {
    options_.conditionBlock = code;
    return YieldGateBlock(plotted);
  }
  std::vector<BLOCK*> blocks_;  // behind the stripper
  PlotOptions options_;
};

TEST_F(YieldGateBlockTest, GateDownstreamOfThePlottedBlock) {
  BLOCK* d1 = blocks_[0];
  BLOCK* lastMaterial = blocks_.back();
  struct Case { const char* code; const BLOCK* plotted; BLOCK* gate; };
  // The number counts from 0 behind the stripper: A0 is D1, and A10 is the last of the 4 + 7 = 11
  // blocks, so A11 finds none. The letter's case does not matter and a missing number means 0. The
  // gate must lie strictly behind the plotted block; the same block, an earlier one or no plotted
  // block gives null.
  const Case cases[] = {
      {"A10", d1, lastMaterial},       {"A10", gTargetBlock, lastMaterial}, {"A10", lastMaterial, nullptr},
      {"A0", gTargetBlock, d1},        {"a0", gTargetBlock, d1},            {"A", gTargetBlock, d1},
      {"A0", d1, nullptr},             {"A0", blocks_[1], nullptr},         {"A0", lastMaterial, nullptr},
      {"A11", gTargetBlock, nullptr},  {"B3", gTargetBlock, nullptr},       {"A10", nullptr, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Gate(c.code, c.plotted), c.gate) << c.code << " " << (c.plotted ? c.plotted->GetLabel() : "none");
  // With the condition switched off, even a code that found a gate above gives none.
  options_.useCondition = 0;
  EXPECT_EQ(Gate("A10", d1), nullptr);
}

}  // namespace
}  // namespace zefa
