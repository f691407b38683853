/*
 * Tests the global bit mask of active reaction mechanisms, where mechanism number m is bit m,
 * together with the main mechanism held in the options. The functions under test read and change
 * these globals directly, so each test first sets the state it needs and the fixture puts the old
 * state back.
 */
#include "foundation/mechanisms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "settings/program_options.h"

namespace zefa {
namespace {

// Builds a mask from bit numbers, for example {0, 3} gives 1 | 8 = 9. Repeated numbers do no harm,
// but each must lie in 0 to 31 for the shift to be defined.
uint32_t Mask(std::initializer_list<int> mechanisms) {
  uint32_t mask = 0;
  for (int m : mechanisms) mask |= 1u << m;
  return mask;
}

// Saves the three globals before each test and restores them afterwards, so that a mask left by
// one test cannot change the result of another.
class MechanismMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMain_ = gOptions->MainMechanism;
    savedMask_ = gActiveMechanisms;
    savedCopy_ = gSavedActiveMechanisms;
  }
  void TearDown() override {
    gOptions->MainMechanism = savedMain_;
    gActiveMechanisms = savedMask_;
    gSavedActiveMechanisms = savedCopy_;
  }

 private:
  int savedMain_ = 0;
  uint32_t savedMask_ = 0;
  uint32_t savedCopy_ = 0;
};

TEST_F(MechanismMaskTest, EnsureMainCountAndFissionFamilyByMask) {
  // Bits 4, 5 and 6 form the fission family and count as one mechanism together, so {0, 4, 6}
  // counts 2. Bits 9 and 10 add nothing to the count.
  struct Case {
    uint32_t mask;
    int main;
    uint32_t afterEnsure;
    int count;
    bool fissionFamily;
  } cases[] = {
      {0, 0, Mask({0}), 1, false},
      {Mask({0, 3}), 0, Mask({0, 3}), 2, false},
      {Mask({4, 5, 6}), 5, Mask({4, 5, 6}), 1, true},
      {Mask({0, 4, 6}), 0, Mask({0, 4, 6}), 2, true},
      {Mask({9, 10}), 9, Mask({9, 10}), 0, false},
      {Mask({1, 2, 7, 8}), 3, Mask({3}), 1, false},  // main inactive: the whole mask is replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << c.mask << " main " << std::dec << c.main);
    gActiveMechanisms = c.mask;
    gOptions->MainMechanism = c.main;
    // Has to run before the count, which reads the mask it may have replaced: an empty mask with
    // main 0 becomes {0} and counts 1.
    EnsureMainMechanismActive();
    EXPECT_EQ(gActiveMechanisms, c.afterEnsure);
    EXPECT_EQ(CountActiveMechanisms(), c.count);
    EXPECT_EQ(IsFissionFamilyActive(), c.fissionFamily);
  }
}

// A calculation of all mechanisms leaves out the abrasion-fission variants
// beside an abrasion-fission main mechanism, and none beside any other.
TEST_F(MechanismMaskTest, CalculatedMechanismsLeaveOutTheVariantsBesideTheMainOne) {
  const struct Case {
    uint32_t mask;
    int main;
    uint32_t calculated;
  } cases[] = {
      {Mask({4}), 4, Mask({4})},
      {Mask({4, 5, 6}), 4, Mask({4})},
      {Mask({0, 4, 5, 6, 7}), 6, Mask({0, 6, 7})},
      {Mask({5, 6}), 4, 0},  // main inactive
      {Mask({0, 4, 5, 6}), 0, Mask({0, 4, 5, 6})},
      {Mask({3, 4, 6, 9}), 3, Mask({3, 4, 6, 9})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << c.mask << " main " << std::dec << c.main);
    gActiveMechanisms = c.mask;
    gOptions->MainMechanism = c.main;
    // Mask {0, 4, 5, 6, 7} with main 6 loses 4 and 5. Mask {5, 6} with main 4 loses both, and the
    // inactive 4 is not added, so nothing remains.
    EXPECT_EQ(CalculatedMechanisms(), c.calculated);
    // The selection is only returned; the global mask must stay as the user set it.
    EXPECT_EQ(gActiveMechanisms, c.mask);
  }
}

TEST_F(MechanismMaskTest, IsolAsTheOnlyMechanismPrintsThreeDigits) {
  gActiveMechanisms = Mask({0, 1});
  gOptions->MainMechanism = kIsolMethod;
  SetMainMechanismActive();
  EXPECT_EQ(gActiveMechanisms, 0x100u);
  char text[16];
  // The 2 in %02X is a minimum width, so bit 8 prints in full as 100.
  std::snprintf(text, sizeof text, "R=0x%02X", gActiveMechanisms);
  EXPECT_STREQ(text, "R=0x100");
}

TEST_F(MechanismMaskTest, ActivateAndDeactivateTouchOneBit) {
  gActiveMechanisms = Mask({0});
  ActivateMechanism(kSecondaryTarget3);
  DeactivateMechanism(kProjectileFragmentation);
  ActivateMechanism(kTwoBodyReaction);
  EXPECT_EQ(gActiveMechanisms, Mask({7, 11}));
  EXPECT_TRUE(IsMechanismActive(kSecondaryTarget3));
  EXPECT_FALSE(IsMechanismActive(kProjectileFragmentation));
}

TEST_F(MechanismMaskTest, RestoreReturnsTheLastSavedMask) {
  gActiveMechanisms = Mask({0});
  SaveActiveMechanisms();
  gActiveMechanisms = Mask({1, 3});
  // There is a single saved copy, so this call overwrites {0} and the restore yields {1, 3}.
  SaveActiveMechanisms();
  gActiveMechanisms = Mask({8});
  RestoreActiveMechanisms();
  EXPECT_EQ(gActiveMechanisms, Mask({1, 3}));
}

}  // namespace
}  // namespace zefa
