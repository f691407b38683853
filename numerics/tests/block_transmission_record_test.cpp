/*
 * Checks which parts of a Trans2block exist and how they are filled and copied. The method in
 * gSecondaryTargetOptions at construction, together with the constructor's flag, decides which of
 * the five slots hold a distribution and whether a phase-space set is present. Each slot index
 * also has summary parameters, which are kept even where the slot itself is null. The tests
 * therefore set the global first and build the record afterwards.
 */
#include "numerics/block_transmission_record.h"

#include <gtest/gtest.h>

#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "foundation/scoped_value.h"
#include "settings/secondary_target_options.h"

namespace zefa {
namespace {

class TransmissionRecordTest : public ::testing::Test {
 protected:
  ScopedValue<SecondaryTargetOptions> saved_{gSecondaryTargetOptions, SecondaryTargetOptions()};
  SecondaryTargetOptions& settings_ = gSecondaryTargetOptions;
};

TEST(GaussParamsTest, DefaultsSetAndWiden) {
  GaussParams p;
  EXPECT_DOUBLE_EQ(p.mean, 0);
  EXPECT_DOUBLE_EQ(p.sigma, 1);
  EXPECT_DOUBLE_EQ(p.low, 0);
  EXPECT_DOUBLE_EQ(p.high, 0);
  // Set takes the two limits in either order: 7 and 3 are stored as low 3 and high 7.
  p.Set(5, 1, 7, 3);
  EXPECT_DOUBLE_EQ(p.low, 3);
  EXPECT_DOUBLE_EQ(p.high, 7);
  p.Set(5, 3, 3, 7);
  // Sigma grows in quadrature, sqrt(3^2 + 4^2) = 5, while each limit moves outwards by the full 4:
  // 3 - 4 = -1 and 7 + 4 = 11.
  p.Widen(4);
  EXPECT_DOUBLE_EQ(p.sigma, 5);
  EXPECT_DOUBLE_EQ(p.low, -1);
  EXPECT_DOUBLE_EQ(p.high, 11);
}

TEST_F(TransmissionRecordTest, PartsFollowTheMethodAndTheFlag) {
  struct Case {
    int method;
    bool flag;
    bool four;
    std::array<bool, 5> slots;
  };
  const Case cases[] = {
      {kDistributionMethod, false, false, {true, true, true, true, true}},
      {kGaussianMethod, false, false, {false, false, false, false, true}},
      {kGaussianMethod, true, false, {true, true, true, true, true}},
      {kDispersionMethod, false, true, {true, true, false, false, false}},
      {kDispersionMethod, true, true, {true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    settings_.method = c.method;
    const Trans2block record(c.flag);
    EXPECT_EQ(record.PhaseSpace() != nullptr, c.four) << c.method;
    for (int i = 0; i < kTransmissionSlots; ++i)
      EXPECT_EQ(record.Slot(i) != nullptr, c.slots[i]) << c.method << " " << c.flag << " slot " << i;
  }
  settings_.method = kDispersionMethod;
  settings_.points = 8;
  const Trans2block dispersion(false);
  EXPECT_EQ(dispersion.PhaseSpace()->PointCount(), 8);
  EXPECT_EQ(dispersion.Slot(0)->GetN(), 8);
}

TEST_F(TransmissionRecordTest, SetSlotKeepsTheShapeAndTheSummary) {
  Trans2block record(false);
  distribution angles(-50, 50, 100);
  angles.SetGaussian(-30, 30, 0, 5);
  EXPECT_EQ(record.SetSlot(angles, 0), 1);
  EXPECT_NEAR(record.Params(0).mean, 0, 1e-9);
  EXPECT_NEAR(record.Params(0).sigma, 5, 0.05);
  EXPECT_NEAR(record.Slot(0)->IntegralSimpson(), angles.IntegralSimpson(), 1e-6 * angles.IntegralSimpson());
  // Five slots make 0 to 4 the valid indices, so 5 and -1 are refused with -1.
  EXPECT_EQ(record.SetSlot(angles, 5), -1);
  EXPECT_EQ(record.SetSlot(angles, -1), -1);

  settings_.method = kDispersionMethod;
  Trans2block dispersion(false);
  // This slot has no distribution under the dispersion method, yet the call succeeds and the width
  // is still recorded in Params.
  EXPECT_EQ(dispersion.SetSlot(angles, kEnergySlot), 1);
  EXPECT_EQ(dispersion.Slot(kEnergySlot), nullptr);
  EXPECT_NEAR(dispersion.Params(kEnergySlot).sigma, 5, 0.05);
}

TEST_F(TransmissionRecordTest, AssignFollowsTheSource) {
  settings_.method = kDispersionMethod;
  Trans2block withSet(false);
  settings_.method = kDistributionMethod;
  Trans2block plain(false);
  plain.Params(3).mean = 7;
  // Assign takes over the layout of the source: the phase-space set goes, and slot 3, null before,
  // appears.
  withSet.Assign(plain);
  EXPECT_EQ(withSet.PhaseSpace(), nullptr);
  ASSERT_NE(withSet.Slot(3), nullptr);
  EXPECT_DOUBLE_EQ(withSet.Params(3).mean, 7);

  settings_.method = kDispersionMethod;
  const Trans2block source(false);
  plain.Assign(source);
  EXPECT_NE(plain.PhaseSpace(), nullptr);
  EXPECT_EQ(plain.Slot(kEnergySlot), nullptr);
  // A copy gets a phase-space set of its own, so the two pointers must differ.
  const Trans2block copy(plain);
  EXPECT_NE(copy.PhaseSpace(), nullptr);
  EXPECT_NE(copy.PhaseSpace(), plain.PhaseSpace());
}

}  // namespace
}  // namespace zefa
