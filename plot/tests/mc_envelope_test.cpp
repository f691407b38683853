#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "beamline/tests/line_fixture.h"
#include "foundation/constants.h"
#include "plot/mc_records.h"
#include "plot/tests/fake_isotope_run.h"

namespace zefa {
namespace {

using testing::FakeIsotopeRun;
using testing::LineTest;

// A run whose rays have already left their points on the blocks.
class RayRun : public FakeIsotopeRun {
 public:
  McEvent TransportEvent() override { return {code, {1, 1}, {}}; }
  const RayQuantities* QuantitiesAt(const BLOCK* block) const override {
    const auto it = quantities.find(block);
    return it == quantities.end() ? nullptr : &it->second;
  }
  BLOCK* LastBlock() const override { return last; }

  int code = 1;
  BLOCK* last = nullptr;
  std::map<const BLOCK*, RayQuantities> quantities;
};

// Behind the stripper drifts of 1 m and 2 m; the ray runs at x = 2 s and y = s (mm, s in m).
class EnvelopeTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    first_ = AddDrift(1);
    second_ = AddDrift(2);
    gStripperBlock->SetRayPoint(0, 2, 0, 1);
    first_->SetRayPoint(2, 2, 1, 1);
    second_->SetRayPoint(6, 2, 3, 1);
    run_.last = second_;
  }
  // The envelope of kind `kind` over 0..3 m in 30 steps.
  std::unique_ptr<distribution> Envelope(int kind, const EnvelopeOptions& options = {}) {
    auto envelope = CreateEnvelope(0, 3, 30);
    EXPECT_EQ(ComputeEnvelope(envelope.get(), run_, kind, options), 1);
    return envelope;
  }

  BLOCK* first_ = nullptr;
  BLOCK* second_ = nullptr;
  RayRun run_;
};

TEST_F(EnvelopeTest, TheRayAlongTheLineByAxisKind) {
  struct Case {
    int kind;
    double perMetre;  // value = perMetre x s
    double constant;
  };
  for (const Case& c : {Case{0, 2, 0}, Case{2, 1, 0}, Case{5, std::sqrt(5.0), 0}, Case{1, 0, 2}, Case{6, 0, std::sqrt(5.0)}}) {
    const auto envelope = Envelope(c.kind);
    for (int i = 0; i < 29; ++i) {
      const double s = envelope->GetX(i);
      EXPECT_NEAR(envelope->GetValue(i), c.perMetre * s + c.constant, 1e-4) << c.kind << " " << s;
    }
    EXPECT_EQ(envelope->GetValue(30), kAbsentValue) << c.kind;  // the line ends at 3 m
  }
}

TEST_F(EnvelopeTest, ARotatedBlockIsTurnedBackUnlessItKeepsItsFrame) {
  second_->SetFrameRotation(90);
  const auto turned = Envelope(0);
  EXPECT_NEAR(turned->GetValue(5), 2 * turned->GetX(5), 1e-6);  // in the first drift
  EXPECT_NEAR(turned->GetValue(20), -turned->GetX(20), 1e-6);   // x comes from y
  const auto kept = Envelope(0, {false, true});
  EXPECT_NEAR(kept->GetValue(20), 2 * kept->GetX(20), 1e-6);
}

TEST_F(EnvelopeTest, OtherKindsTakeTheRayQuantityBeforeTheBlock) {
  run_.quantities[first_].fill(0);
  run_.quantities[first_][7] = 140.5;
  const auto envelope = Envelope(7);
  EXPECT_EQ(envelope->GetValue(20), 140.5);
  EXPECT_EQ(envelope->GetValue(5), kAbsentValue);  // nothing recorded before the first drift
}

TEST_F(EnvelopeTest, LostRaysNoEnvelopeOrNoLastBlockLeaveItAlone) {
  auto envelope = CreateEnvelope(0, 3, 30);
  run_.code = -5;
  EXPECT_EQ(ComputeEnvelope(envelope.get(), run_, 0, {}), 0);
  EXPECT_EQ(envelope->GetValue(5), 0);
  EXPECT_EQ(ComputeEnvelope(envelope.get(), run_, 0, {true, false}), 1);  // lost rays shown
  EXPECT_EQ(ComputeEnvelope(nullptr, run_, 0, {true, false}), 0);
  run_.last = nullptr;
  EXPECT_EQ(ComputeEnvelope(envelope.get(), run_, 0, {true, false}), 0);
}

}  // namespace
}  // namespace zefa
