// The coefficients of Z_stop and N_stop and the boundary checks of the
// abrasion-fission settings.

#include "reactions/abrasion_fission_limits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/system/user_channel.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// A fresh recording channel is installed for each test, so messages from one test cannot reach the
// next.
class AbrasionFissionLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallUserChannel(std::make_unique<RecordingUserChannel>()); }
  // The cast holds only because SetUp installed a RecordingUserChannel; with another channel in
  // place it would be undefined.
  static RecordingUserChannel& Recorder() { return static_cast<RecordingUserChannel&>(User()); }
  // The message a check gave, empty when it passed.
  static std::string Told(bool passed) {
    const auto& messages = Recorder().Messages();
    // A check has to be silent when it passes and has to give a message when it refuses.
    EXPECT_EQ(passed, messages.empty());
    // The text is put together before Clear empties the recorder, and the clearing lets the next
    // check start from no messages.
    std::string text = messages.empty() ? "" : messages.back().caption + ": " + messages.back().text;
    Recorder().Clear();
    return text;
  }
};

TEST_F(AbrasionFissionLimitsTest, StopNumbersOfUranium238) {
  EXPECT_EQ(StopNumber(92, 0.75), 69);
  // 146 * 0.8 = 116.8, which rounds to 117.
  EXPECT_EQ(StopNumber(146, 0.8), 117);
  EXPECT_EQ(StopNumber(10, 0.25), 3);  // 2.5 rounds up
}

TEST_F(AbrasionFissionLimitsTest, CoefficientsFromOneTenthToOne) {
  struct Case {
    double zb, nb;
    const char* told;
  };
  const char* const refused = "Error!: check coefficients to get Zstop and Nstop!";
  // Both ends of the range are allowed, 0.1 and 1; 0.09 and 1.01 lie just outside, one for each
  // coefficient.
  for (const Case& c : {Case{0.1, 1, ""}, Case{1, 0.1, ""}, Case{0.09, 0.8, refused}, Case{0.75, 1.01, refused}}) {
    ProgramOptions options;
    options.AbrasionFissionZbCoef = c.zb;
    options.AbrasionFissionNbCoef = c.nb;
    const bool coefficients = AbrasionFissionCoefficientsValid(options);
    EXPECT_EQ(Told(coefficients), c.told) << c.zb << " " << c.nb;
    // The full check must give the same answer, so the default boundaries have to pass here.
    const bool limits = AbrasionFissionLimitsValid(options);
    EXPECT_EQ(Told(limits), c.told) << c.zb << " " << c.nb;
  }
}

TEST_F(AbrasionFissionLimitsTest, BoundariesAreCheckedBeforeTheCoefficients) {
  ProgramOptions options;
  // This coefficient is out of range as well, so the message shows which check speaks first.
  options.AbrasionFissionZbCoef = 2;
  options.AbrasionFissionEboundary = {10, 240};
  EXPECT_EQ(Told(AbrasionFissionLimitsValid(options)), "Check cells!: 15 < E_boundary_1 < 150!");
  // 100 lies inside the range of the first boundary, so the check goes on to compare the two.
  options.AbrasionFissionEboundary = {100, 90};
  EXPECT_EQ(Told(AbrasionFissionLimitsValid(options)), "Check cells!: E_bound LOW >\nE_bound HIGH !");
  EXPECT_TRUE(AbrasionFissionCoefficientsValid(ProgramOptions{}));
}

}  // namespace
}  // namespace zefa
