/*
 * Exercises the store that keeps, for each nucleus, a curve of the secondary-reaction factor
 * against target thickness. The store also records the settings its curves belong to: a validating
 * lookup compares them with the current ones, and on a mismatch empties the store and records the
 * new settings. Factors are read from the curve at the present target thickness, so a thinner or
 * thicker target within the limits needs no new curve. The tests cover this cycle, the reason code
 * of each mismatch, and how entries are added, corrected and refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "reactions/secondary_reactions.h"
#include "reactions/tests/secondary_reaction_fixture.h"

namespace zefa {
namespace {

using testing::SecondaryReactionFixture;

class SecondaryReactionStore : public SecondaryReactionFixture {
 protected:
  // A factor curve over [0, 150] mg/cm2 (the calculation thickness of a
  // 100 mg/cm2 target at NP = 16) with the values given.
  static distribution Curve(const std::vector<double>& values) {
    // The step count is one less than the number of values: four values lie at 0, 50, 100 and 150
    // mg/cm2.
    distribution d(0, 150, static_cast<int>(values.size()) - 1, "trans", "***");
    for (size_t i = 0; i < values.size(); ++i) d.SetValue(static_cast<int>(i), values[i]);
    return d;
  }
};

// The digits are those of the integer quotient NP / 16: 255 / 16 = 15 is 1111 in binary, four
// digits, so the scale is 1.5^4 = 5.0625. Below 16 the quotient is 0 and the scale stays 1.
TEST(SecondaryReactionThicknessScale, GrowsByHalfForEachBinaryDigitOfNPOver16) {
  const int saved = gSecondaryReactionPoints;
  const std::vector<std::pair<int, double>> cases = {
      {2, 1.0}, {15, 1.0}, {16, 1.5}, {31, 1.5}, {32, 2.25}, {63, 2.25}, {64, 3.375}, {128, 5.0625}, {255, 5.0625}};
  for (const auto& [points, scale] : cases) {
    gSecondaryReactionPoints = points;
    EXPECT_DOUBLE_EQ(SecondaryReactionThicknessScale(), scale) << "NP " << points;
  }
  gSecondaryReactionPoints = saved;
}

// Without an entry the factor for a nucleus is 1, which leaves a yield unchanged, whereas access
// by index gives the absent value or a null pointer.
TEST_F(SecondaryReactionStore, AnEmptyStoreAnswersNeutrally) {
  EXPECT_EQ(store1_.Mechanism(), -1);
  EXPECT_EQ(store1_.IndexOf(selected_, false), -1);
  EXPECT_DOUBLE_EQ(store1_.FactorAtTarget(selected_, true), 1.0);
  EXPECT_DOUBLE_EQ(store1_.FactorAt(0), kAbsentValue);
  EXPECT_EQ(store1_.NucleusAt(0), nullptr);
  EXPECT_EQ(store1_.Count(), 0);
}

TEST_F(SecondaryReactionStore, FirstValidationFailsAndRecordsTheSettings) {
  EXPECT_EQ(store1_.CheckSettings(), kMechanismDiffers);
  store1_.Validate();
  // Validity holds the outcome of the last Validate, so it still shows the mismatch although the
  // settings have just been recorded. CheckSettings compares afresh and already matches.
  EXPECT_EQ(store1_.Validity(), kMechanismDiffers);
  EXPECT_EQ(store1_.Mechanism(), kProjectileFragmentation);
  EXPECT_TRUE(store1_.Projectile().IsSameNucleus(beam_));
  // The recorded target has the calculation thickness, not the real one: 100 x 1.5 = 150 mg/cm2 at
  // NP = 16.
  EXPECT_DOUBLE_EQ(store1_.Target().GetEffectiveMassThickness(), 150.0);
  EXPECT_EQ(store1_.CheckSettings(), kSettingsMatch);
  store1_.Validate();
  EXPECT_EQ(store1_.Validity(), kSettingsMatch);
}

TEST_F(SecondaryReactionStore, EachChangedSettingHasItsReason) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int mode1;  // reason of the mode-1 store
    int mode0;  // reason of the mode-0 store
  };
  // The limits are relative to the recorded 100 MeV/u and 100 mg/cm2 and belong to the allowed
  // range themselves. Only the mode-1 store has a lower thickness limit; both share the upper one
  // of 150. A filter mismatch gives the filter's own Compare code minus 20: ZdeltaBot is -8 there
  // and -28 here. The fission filter does not count while the mechanism is fragmentation.
  const std::vector<Case> cases = {
      {"mechanism", [] { gOptions->MainMechanism = kCoulombFission; }, -1, -1},
      {"points", [] { gSecondaryReactionPoints = 32; }, -2, -2},
      {"beam", [this] { beam_.Set(18, 24, 18); }, -3, -3},
      {"material", [] { gTargetBlock->Material() = Compound(6, 100, kMgPerCm2Effective); }, -4, -4},
      {"energy at 0.8", [this] { beam_.SetEnergy(80); }, 1, 1},
      {"energy below 0.8", [this] { beam_.SetEnergy(79.999); }, -5, -5},
      {"energy at 1.2", [this] { beam_.SetEnergy(120); }, 1, 1},
      {"energy above 1.2", [this] { beam_.SetEnergy(120.001); }, -6, -6},
      {"target at 0.2", [] { SetTargetThickness(20); }, 1, 1},
      {"target below 0.2", [] { SetTargetThickness(19.99); }, -7, 1},
      {"target at the calculation thickness", [] { SetTargetThickness(150); }, 1, 1},
      {"target beyond it", [] { SetTargetThickness(150.01); }, -8, -8},
      {"method", [] { gOptions->CrossSectionMethod = 4; }, -9, -9},
      {"method of the second step", [] { gOptions->CrossSectionSR = 1; }, -10, -10},
      {"filter mode of stage 0", [] { gFragmentFilter.FilterUse[0] = 2; }, -21, -21},
      {"filter band", [] { gFragmentFilter.ellipse = 9; }, -24, -24},
      {"lower filter box", [] { gFragmentFilter.ZdeltaBot = 1; }, -28, -28},
      {"fission filter under fragmentation", [] { gFissionFilter.ellipse = 9; }, 1, 1},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = *gOptions;
    const Cproj beam = beam_;
    const Compound material = gTargetBlock->Material();
    const SecondaryReactionFilter filter = gFragmentFilter, fission = gFissionFilter;
    // Reset records the settings in force, so it has to come before the change; the comparison
    // then sees that single difference.
    store1_.Reset();
    store0_.Reset();
    c.change();
    EXPECT_EQ(store1_.CheckSettings(), c.mode1) << c.what;
    EXPECT_EQ(store0_.CheckSettings(), c.mode0) << c.what;
    *gOptions = options;
    beam_ = beam;
    gTargetBlock->Material() = material;
    gFragmentFilter = filter;
    gFissionFilter = fission;
    gSecondaryReactionPoints = 16;
  }
}

TEST_F(SecondaryReactionStore, FactorsAreReadAtTheTargetThickness) {
  ASSERT_EQ(store1_.Add(selected_, Curve({1, 1.2, 1.4, 1.6})), 0);
  // This validating lookup succeeds without an earlier Validate, so Add has already brought the
  // recorded settings up to date.
  EXPECT_EQ(store1_.IndexOf(selected_, true), 0);
  // -2 means that the store has entries but not this nucleus; an empty store answers -1.
  EXPECT_EQ(store1_.IndexOf(Celement(17, 22), false), -2);
  EXPECT_EQ(store1_.NucleusAt(0)->GetA(), 38);
  // 25 mg/cm2 lies halfway between the points at 0 and 50, so the factor is (1 + 1.2) / 2 = 1.1.
  const std::vector<std::pair<double, double>> cases = {
      {0, 1.0}, {25, 1.1}, {100, 1.4}, {150, 1.6}};
  for (const auto& [thickness, factor] : cases) {
    SetTargetThickness(thickness);
    EXPECT_NEAR(store1_.FactorAtTarget(selected_, false), factor, 1e-12) << thickness;
    EXPECT_NEAR(store1_.FactorAt(0), factor, 1e-12) << thickness;
  }
  // Beyond the curve: its end value.
  SetTargetThickness(400);
  // The lookups at these thicknesses pass false because validation would reject some of them, such
  // as 400 against the limit of 150, and empty the store.
  EXPECT_DOUBLE_EQ(store1_.FactorAtTarget(selected_, false), 1.6);
  EXPECT_DOUBLE_EQ(store1_.FactorAtTarget(Celement(17, 22), false), 1.0);
}

TEST_F(SecondaryReactionStore, FactorsBelowOneCountAsOne) {
  // At 100 mg/cm2 the curve itself gives 0.4; the lookup raises it to 1.
  store1_.Add(selected_, Curve({1, 0.5, 0.4, 0.3}));
  EXPECT_DOUBLE_EQ(store1_.FactorAtTarget(selected_, true), 1.0);
}

TEST_F(SecondaryReactionStore, AnEntryPresentKeepsItsFactor) {
  store1_.Add(Celement(16, 20), Curve({1, 2, 3, 4}));
  ASSERT_EQ(store1_.Add(selected_, Curve({1, 1.2, 1.4, 1.6})), 1);
  // The third argument does not make it another nucleus: Z and N match entry 1, so its index comes
  // back and the new curve is ignored. The factor stays 1.4 instead of becoming 5.
  EXPECT_EQ(store1_.Add(Creglage(17, 21, 15), Curve({1, 5, 5, 5})), 1);
  EXPECT_EQ(store1_.Count(), 2);
  EXPECT_NEAR(store1_.FactorAt(1), 1.4, 1e-12);
}

TEST_F(SecondaryReactionStore, AFlatFirstIntervalIsBentAlongTheParabola) {
  struct Case {
    std::vector<double> values;
    double point1;
  };
  // In steps of 50 mg/cm2 the parabola weighs points 0, 2 and 3 by 1/3, 1 and -1/3 at point 1. The
  // first case gives 1/3 + 1.5 - 2/3 = 7/6. The last gives 1/3 + 1.05 - 1 = 0.38, below 1, so the
  // point keeps its value.
  const std::vector<Case> cases = {
      {{1, 1, 1.5, 2}, 7.0 / 6.0},  // the parabola through points 0, 2 and 3 at x1
      {{1, 1, 1, 2}, 1.0},          // point 2 not above 1
      {{1, 1.01, 1.5, 2}, 1.01},    // point 1 not exactly 1
      {{1, 1, 1.05, 3}, 1.0},       // the parabola dips below 1
  };
  // Puts the reading exactly on point 1, the one that is bent.
  SetTargetThickness(50);
  for (const Case& c : cases) {
    // Without this the entry of the previous case would be kept and the new curve ignored.
    store1_.Clear();
    store1_.Add(selected_, Curve(c.values));
    EXPECT_NEAR(store1_.FactorAt(0), c.point1, 1e-12) << c.values[1] << " " << c.values[3];
  }
}

TEST_F(SecondaryReactionStore, ChangedSettingsEmptyTheStore) {
  store1_.Add(selected_, Curve({1, 2, 3, 4}));
  beam_.SetEnergy(200);
  // The order matters: a lookup without validation still finds the old entry, while the next one
  // notices 200 against the recorded 100 MeV/u, empties the store and records 200.
  EXPECT_EQ(store1_.IndexOf(selected_, false), 0);
  EXPECT_EQ(store1_.IndexOf(selected_, true), -1);
  EXPECT_EQ(store1_.Validity(), kEnergyTooHigh);
  EXPECT_DOUBLE_EQ(store1_.Projectile().GetEnergy(), 200);
}

TEST_F(SecondaryReactionStore, InvalidateForcesTheNextValidationToFail) {
  store1_.Add(selected_, Curve({1, 2, 3, 4}));
  // The settings have not changed, yet the next check must fail, because the recorded mechanism is
  // now the absent value.
  store1_.Invalidate();
  EXPECT_EQ(store1_.Mechanism(), kAbsent);
  EXPECT_EQ(store1_.Count(), 0);
  EXPECT_EQ(store1_.CheckSettings(), kMechanismDiffers);
}

TEST_F(SecondaryReactionStore, AFullStoreRefusesFurtherNuclei) {
  const distribution curve = Curve({1, 2});
  // Each i gives a different nucleus: 5 is (1, 5) and 300 is (2, 0). The nucleus (100, 0) would
  // come at i = 29700, so it is new only while the capacity does not exceed that.
  for (int i = 0; i < kSecondaryReactionCapacity; ++i)
    ASSERT_EQ(store1_.Add(Celement(1 + i / 300, i % 300), curve), i);
  EXPECT_EQ(store1_.Add(Celement(100, 0), curve), -2);
  // A full store still finds a nucleus it already holds and returns its index; only new ones are
  // refused.
  EXPECT_EQ(store1_.Add(Celement(1, 5), curve), 5);
  EXPECT_EQ(store1_.Count(), kSecondaryReactionCapacity);
}

}  // namespace
}  // namespace zefa
