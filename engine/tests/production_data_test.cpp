/*
 * Checks how production cross sections are chosen between user-stored values, the EPAX model,
 * secondary-target lists and entries already in the registry. The tests write their inputs to
 * globals (options, block materials, store, lists), call the function and read back a target and
 * stripper pair, a sum or the fragment's result slots. Because these globals outlive a test, the
 * fixture points them at its own data on the way in and clears them on the way out. Expected model
 * values come from running EPAX directly on the same blocks.
 */
#include "engine/production_data.h"

#include <gtest/gtest.h>

#include "engine/tests/registry_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/user_cross_sections.h"
#include "reactions/mechanism_cross_sections.h"
#include "reactions/production_cross_section.h"
#include "settings/production_lists.h"

namespace zefa {
namespace {

// 40Ar on 1 mg/cm2 of carbon, stripper 20 mg/cm2 of aluminium; 36S selected;
// the user cross-section store in use.
class ProductionDataTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    gTargetBlock->Material() = Compound(6, 1.0, kMgPerCm2);
    gStripperBlock->Material() = Compound(13, 20.0, kMgPerCm2);
    LayOut();
    calc_.ResizeResults();
    gUserCrossSections = &store_;
    gOptions->CrossSectionFitFile = 1;
  }
  // The store is a member of the fixture, so the global pointer to it is cleared before the object
  // goes away. The abort flag can still be 1 from the last row of the fission test, and the
  // secondary-target test leaves a record in a list.
  void TearDown() override {
    gUserCrossSections = nullptr;
    gAbortCalculation = 0;
    for (D2calcArray& list : gD2calcLists) list.Clear();
    RegistryLineTest::TearDown();
  }

  // Target and stripper cross sections of the nucleus (selected when null).
  static std::pair<double, double> CrossSections(const Creglage* nucleus = nullptr, double stripper = 1.0) {
    double target = 0;
    // The stripper argument works both ways: its incoming value asks for a stripper cross section
    // (1.0) or declines it (kNoStripperCrossSection), and the result comes back in the same
    // variable.
    ProductionCrossSections(target, stripper, nucleus);
    return {target, stripper};
  }
  // The model's value of 36S with the stripper's material as the target.
  static double ModelInStripper(int method) {
    // The EPAX call has no argument for the target material, so the stripper's material is lent to
    // the target block for the call. Without putting the original back, later calculations would
    // run on aluminium.
    const Compound own = gTargetBlock->Material();
    gTargetBlock->Material() = gStripperBlock->Material();
    const double sigma = EPAX().CrossSection(16, 36, method, true);
    gTargetBlock->Material() = own;
    return sigma;
  }

  // Built from Z and N, while EPAX is called with Z and A: 16 + 20 = 36.
  const Celement sulfur_{16, 20, 16, true};
  CSfile store_;
};

TEST_F(ProductionDataTest, TargetCrossSectionFromTheStoreOrTheModel) {
  const double model = EPAX().CrossSection(16, 36, -1, true);
  ASSERT_GT(model, kNotProducedLimit);
  EXPECT_DOUBLE_EQ(CrossSections().first, model);

  // A stored zero counts as an entry: the result is kZeroCrossSection, not the model value.
  store_.SetCrossSection(sulfur_, 0.0, 0, kProjectileFragmentation);
  EXPECT_EQ(CrossSections().first, kZeroCrossSection);
  store_.SetCrossSection(sulfur_, 2.5, 0, kProjectileFragmentation);
  EXPECT_EQ(CrossSections().first, 2.5);
  // The store still holds 2.5, but with the option off it is ignored and the model value returns.
  gOptions->CrossSectionFitFile = 0;
  EXPECT_DOUBLE_EQ(CrossSections().first, model);
}

TEST_F(ProductionDataTest, StripperCrossSectionFromTheFragmentationMethod) {
  const Compound target = gTargetBlock->Material();
  struct Case { int option; int method; };
  // The two EPAX options are used as they are; the abrasion-ablation option takes its stripper
  // value from kEpax31a.
  const Case cases[] = {{kEpax215, kEpax215}, {kEpax100, kEpax100}, {kAbrasionAblation, kEpax31a}};
  for (const Case& c : cases) {
    gOptions->CrossSectionMethod = c.option;
    const double expected = ModelInStripper(c.method);
    EXPECT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(CrossSections().second, expected) << c.option;
    EXPECT_TRUE(gTargetBlock->Material().IsSame(target));
    EXPECT_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2), 1.0);
  }
  EXPECT_EQ(CrossSections(nullptr, kNoStripperCrossSection).second, 0);
  // For fusion residues the stripper gives 0 although the default argument asks for a value; the
  // stored 3.0 goes to the target alone.
  gOptions->MainMechanism = kFusionResidue;
  store_.SetCrossSection(sulfur_, 3.0, 0, kFusionResidue);
  EXPECT_EQ(CrossSections(), std::make_pair(3.0, 0.0));
}

TEST_F(ProductionDataTest, PrimaryBeamIsProducedOnce) {
  Creglage beam(18, 22);
  beam.SetSettingFlag(true);
  const auto [target, stripper] = CrossSections(&beam);
  // The beam's cross section is the inverse of the areal density, which makes the production
  // probability 1. For 1 mg/cm2 of carbon there are 6.022e-7 / 12.011 = 5.014e-8 atoms per
  // millibarn, and the inverse is 1.9945e7 mb.
  EXPECT_DOUBLE_EQ(target * gTargetBlock->Material().AtomsPerMillibarn(), 1.0);
  EXPECT_NEAR(target, 1.9945e7, 1e-4 * 1.9945e7);
  EXPECT_DOUBLE_EQ(stripper * gStripperBlock->Material().AtomsPerMillibarn(), 1.0);

  // Without atoms there is no inverse to take: the target falls back to 1 and the stripper to 0.
  gTargetBlock->Material().SetThickness(0, kMgPerCm2);
  gStripperBlock->Material().SetThickness(0, kMgPerCm2);
  EXPECT_EQ(CrossSections(&beam), std::make_pair(1.0, 0.0));
}

TEST_F(ProductionDataTest, IsolAndSecondaryTargets) {
  gOptions->MainMechanism = kIsolMethod;
  EXPECT_EQ(CrossSections(), std::make_pair(1.0, 0.0));
  store_.SetCrossSection(sulfur_, 0.3, 0, kIsolMethod);
  EXPECT_EQ(CrossSections().first, 0.3);

  D2calc record(sulfur_);
  record.crossSection = 42.0;
  // The list index is one below the target's number: this record answers kSecondaryTarget2, while
  // list 0 stays empty and kSecondaryTarget1 gives 0.
  gD2calcLists[1].Add(record);
  gOptions->MainMechanism = kSecondaryTarget2;
  EXPECT_EQ(CrossSections(), std::make_pair(42.0, 0.0));
  gOptions->MainMechanism = kSecondaryTarget1;
  EXPECT_EQ(CrossSections(), std::make_pair(0.0, 0.0));
}

TEST_F(ProductionDataTest, ProductionDataReusesARegisteredEntry) {
  const int secondaryColumn = gTargetBlock->FirstResultColumn() + 8;
  struct Case { double coefficient; double stored; };
  // A zero coefficient reaches the fragment as 0 but the target block as kZeroCrossSection.
  const Case cases[] = {{0.3, 0.3}, {0.0, kZeroCrossSection}};
  for (const Case& c : cases) {
    // Emptied for each row, so that the lookup cannot find the previous row's entry for the same
    // nucleus.
    ClearResults();
    Ccalc entry = testing_fixtures::Fragment(16, 20, kProjectileFragmentation, 1.0, 0.5, 15);
    entry.SetResult(kSlotTargetCrossSection, 11.0);
    entry.SetResult(kSlotStripperCrossSection, 12.0);
    entry.SetResult(secondaryColumn, c.coefficient);
    entry.SetSecondaryFlag(true);
    testing_fixtures::Store(entry);

    Ccalc fragment(16, 20);
    ProductionData(fragment);
    EXPECT_EQ(fragment.GetResult(kSlotTargetCrossSection), 11.0);
    EXPECT_EQ(fragment.GetResult(kSlotStripperCrossSection), 12.0);
    EXPECT_EQ(fragment.GetResult(secondaryColumn), c.coefficient);
    EXPECT_TRUE(fragment.GetSecondaryFlag());
    EXPECT_EQ(gTargetBlock->SecondaryReactions(), c.stored);
  }
  // Under another mechanism the entry does not apply.
  store_.SetCrossSection(sulfur_, 6.0, 0, kFusionResidue);
  Ccalc fusion(16, 20);
  // The mechanism is switched for the call and then restored. The registered entry belongs to
  // fragmentation, so its 11 and 12 are passed over and the stored 6 is used.
  ProductionDataForMechanism(fusion, kFusionResidue);
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  EXPECT_EQ(fusion.GetResult(kSlotTargetCrossSection), 6.0);
  EXPECT_EQ(fusion.GetResult(kSlotStripperCrossSection), 0.0);
}

TEST_F(ProductionDataTest, ProductionDataComputesAStripperValueForFragmentation) {
  Ccalc fragment(16, 20);
  fragment.SetResult(kSlotStripperCrossSection, 1.0);
  ProductionData(fragment);
  EXPECT_DOUBLE_EQ(fragment.GetResult(kSlotTargetCrossSection), EPAX().CrossSection(16, 36, -1, true));
  EXPECT_DOUBLE_EQ(fragment.GetResult(kSlotStripperCrossSection), ModelInStripper(gOptions->CrossSectionMethod));
}

TEST_F(ProductionDataTest, AbrasionFissionSumOverSelectedRegions) {
  struct Case { int regions; double low, high; bool abort; double sum; };
  // The region number is a set of bits: 1 selects the low region and 4 the high one. With 1.0 and
  // 3.0 stored, 5 gives 1 + 3 = 4 and 0 gives nothing. The tiny pair 5e-99 and 2e-99 comes out as
  // kZeroCrossSection, and a set abort flag gives 0 whatever the store holds.
  const Case cases[] = {
      {0, 1.0, 3.0, false, 0.0},
      {1, 1.0, 3.0, false, 1.0},
      {5, 1.0, 3.0, false, 4.0},
      {4, 1.0, 3.0, false, 3.0},
      {5, 5e-99, 2e-99, false, kZeroCrossSection},
      {5, 1.0, 3.0, true, 0.0},
  };
  gOptions->MainMechanism = kFusionFission;
  for (const Case& c : cases) {
    store_.SetCrossSection(sulfur_, c.low, 0, kAbrasionFissionLow);
    store_.SetCrossSection(sulfur_, c.high, 0, kAbrasionFissionHigh);
    gOptions->AbrasionFissionRegions = c.regions;
    gAbortCalculation = c.abort;
    EXPECT_DOUBLE_EQ(AbrasionFissionCrossSectionSum(sulfur_), c.sum) << c.regions;
    // The sum reads values stored under two other mechanisms, so the caller's main mechanism must
    // be intact afterwards, also after an abort.
    EXPECT_EQ(gOptions->MainMechanism, kFusionFission);
  }
}

}  // namespace
}  // namespace zefa
