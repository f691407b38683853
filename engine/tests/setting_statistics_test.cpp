/*
 * Checks the statistics of a setting from one hand-written result entry. The entry holds
 * transmission factors in the result columns of target, stripper and drift. FactorsOf reads those
 * of one block, FactorsAfter multiplies them from the first block up to an index. The rate
 * functions work on the registry instead, so the entry must be stored before they are called.
 */
#include "engine/setting_statistics.h"

#include <gtest/gtest.h>

#include "engine/rate_at_block.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"

namespace zefa {
namespace {

// Target, stripper and a drift with their factors in the entry's columns.
class SettingStatisticsTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(6, 1.0, kMgPerCm2);
    drift_ = AddDrift(1.0);
    // Comes last, when the drift is in the line, and before Entry asks the blocks for their
    // columns.
    LayOut();
  }

  // Columns: total, x space, y space, x angle, y angle, unreacted, charge ratio, unstopped, secondary.
  static void SetFactors(Ccalc& entry, const BLOCK* block, std::initializer_list<double> factors) {
    // Fills consecutive columns from the block's first one; a shorter list leaves the later
    // columns untouched.
    int c = block->FirstResultColumn();
    for (double f : factors) entry.SetResult(c++, f);
  }
  Ccalc Entry() const {
    Ccalc entry(16, 20);
    entry.SetMechanism(kProjectileFragmentation);
    entry.SetResult(kSlotTargetCrossSection, 10);
    SetFactors(entry, gTargetBlock, {0.5, 0.9, 0.8, 0.7, 0.6, 0.95, 0.85, 0.75, 0.99});
    SetFactors(entry, gStripperBlock, {0.8, 1, 1, 1, 1, 0.9, 0.5, 0.7});
    SetFactors(entry, drift_, {0.9, 0.5, 0.4, 0.3, 0.2});
    return entry;
  }

  BLOCK* drift_ = nullptr;
};

TEST_F(SettingStatisticsTest, TheFirstBlockShowsItsOwnFactorsAfterAndInto) {
  const Ccalc entry = Entry();
  const BlockFactors into = FactorsOf(entry, *gTargetBlock);
  const CumulativeFactors after = FactorsAfter(entry, 0);
  // With index 0 the product has a single factor, the target's own.
  EXPECT_DOUBLE_EQ(after.total, into.total);
  EXPECT_DOUBLE_EQ(after.space, into.xSpace * into.ySpace);
  EXPECT_DOUBLE_EQ(after.angular, into.xAngle * into.yAngle);
  EXPECT_DOUBLE_EQ(after.unreacted, 0.95);
  EXPECT_DOUBLE_EQ(after.chargeRatio, 0.85);
  EXPECT_DOUBLE_EQ(after.unstopped, 0.75);
  EXPECT_DOUBLE_EQ(after.secondary, 0.99);
}

TEST_F(SettingStatisticsTest, ProductsTakeMatterFactorsOnlyFromMatter) {
  const Ccalc entry = Entry();
  // Index 0 is the target and 1 the stripper, so the drift is 2 and the line ends there.
  ASSERT_EQ(StatisticsBlock(2), drift_);
  const CumulativeFactors after = FactorsAfter(entry, 2);
  EXPECT_DOUBLE_EQ(after.total, 0.5 * 0.8 * 0.9);
  EXPECT_DOUBLE_EQ(after.space, 0.9 * 0.8 * 0.5 * 0.4);
  EXPECT_DOUBLE_EQ(after.angular, 0.7 * 0.6 * 0.3 * 0.2);
  // The drift adds no factor here: 0.95 x 0.9 = 0.855 comes from target and stripper, whereas the
  // total takes in all three blocks.
  EXPECT_DOUBLE_EQ(after.unreacted, 0.95 * 0.9);
  EXPECT_DOUBLE_EQ(after.chargeRatio, 0.85 * 0.5);
  EXPECT_DOUBLE_EQ(after.unstopped, 0.75 * 0.7);
  EXPECT_DOUBLE_EQ(after.secondary, 0.99);  // the target's only
  EXPECT_EQ(StatisticsBlock(3), nullptr);
}

TEST_F(SettingStatisticsTest, RatesAndShares) {
  // A zero whole gives dashes instead of a division by zero.
  EXPECT_EQ(ShareText(1, 0), "---");
  testing_fixtures::Store(Entry());
  const RatePair rates = RatesAt(drift_, 0);
  EXPECT_DOUBLE_EQ(rates.in, RateAtBlock(drift_, 0, false));
  EXPECT_DOUBLE_EQ(rates.out, RateAtBlock(drift_, 0, true));
  EXPECT_DOUBLE_EQ(RegistryRateAt(drift_), rates.out);
  // The registry holds one entry, so this entry makes up the full 100 percent.
  EXPECT_EQ(ShareText(rates.out, RegistryRateAt(drift_)), "100");
  // An index listed twice is counted twice.
  const RatePair twice = SumRatesAt(drift_, {0, 0});
  EXPECT_DOUBLE_EQ(twice.out, 2 * rates.out);
  // Shares are percentages: 0.0005 of 1 is 0.05 percent.
  EXPECT_EQ(ShareText(0.0005, 1), "5e-2");  // "%.2e", tidied
  EXPECT_EQ(ShareText(0.25, 1), "25");
}

}  // namespace
}  // namespace zefa
