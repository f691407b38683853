/*
 * Checks the transport through the two-solenoid line: the size of its grid, its results without
 * coils, and its failures. ComputeTwinsolTransport fills the curves for beam sigma, beam ray and
 * ray trace on one grid and returns 1 or a negative tracking code. It shows no message itself in
 * these cases; the code is passed to ReportTwinsolTracking, and the messages are read from a
 * recording user channel.
 */
#include "tools/setup/twinsol_transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "beamline/twin_solenoid.h"
#include "platform/system/user_channel.h"
#include "tools/setup/twinsol_file.h"

namespace zefa {
namespace {

class TwinsolTransportTest : public ::testing::Test {
 protected:
  // The channel that was in place is kept and returned in TearDown, so later tests do not write to
  // this recorder.
  void SetUp() override { previous_ = InstallUserChannel(std::make_unique<RecordingUserChannel>()); }
  void TearDown() override { InstallUserChannel(std::move(previous_)); }
  const std::vector<RecordingUserChannel::Message>& Messages() {
    // The cast holds only between SetUp and TearDown, while the installed channel is the recorder.
    return static_cast<RecordingUserChannel&>(User()).Messages();
  }

  G_twinsol model_ = NewTwinsolModel();
  TwinsolCurves curves_;

 private:
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(TwinsolTransportTest, TheDefaultGridHoldsEveryTwentiethStep) {
  // 186 intervals up to 7.44 m are 0.04 m wide, which is twenty steps of 0.002 m.
  EXPECT_EQ(TwinsolIntervals(model_.maxDistance, model_.step), 186);
  EXPECT_EQ(ComputeTwinsolTransport(model_, curves_), 1);
  const distribution& x = curves_.Family(kBeamSigmaFamily, kX);
  EXPECT_EQ(x.GetN(), 186);
  EXPECT_NEAR(x.GetXmax(), 7.44, 1e-12);
  EXPECT_EQ(curves_.Tracked(kTrackedTime).GetN(), 186);
  // Every family starts from the model's beam and ray.
  EXPECT_DOUBLE_EQ(curves_.Family(kBeamSigmaFamily, kA).GetValue(0), 20);
  EXPECT_DOUBLE_EQ(curves_.Family(kBeamRayFamily, kY).GetValue(0), -5);
  EXPECT_DOUBLE_EQ(curves_.Family(kRayTraceFamily, kX).GetValue(0), 5);
  EXPECT_GT(curves_.Tracked(kTrackedTime).GetValue(186), 0);
}

TEST_F(TwinsolTransportTest, WithoutCoilsEveryFamilyIsADrift) {
  model_.coils[0].enabled = false;
  ASSERT_EQ(ComputeTwinsolTransport(model_, curves_), 1);
  for (int i = 0; i <= curves_.Family(0, 0).GetN(); ++i) {
    const double z = curves_.Family(0, 0).GetX(i);
    const auto value = [&](int family, int c) { return curves_.Family(family, c).GetValue(i); };
    // Positions are in mm, angles in mrad and z in m, so 20 mrad adds 20 mm per metre. The beam
    // ray is first order and uses the angle itself, while the ray trace uses its tangent: at z = 1
    // they give 25 and about 25.0027.
    EXPECT_NEAR(value(kBeamRayFamily, kX), 5 + 20 * z, 1e-6) << z;
    EXPECT_NEAR(value(kBeamRayFamily, kY), -5 + 25 * z, 1e-6) << z;
    EXPECT_NEAR(value(kRayTraceFamily, kX), 5 + 1000 * z * std::tan(0.020), 1e-6) << z;
    EXPECT_NEAR(value(kRayTraceFamily, kY), -5 + 1000 * z * std::tan(0.025), 1e-6) << z;
    // Size and angle start uncorrelated and add in squares. At z = 1 the sigma is sqrt(1 + 400),
    // about 20.02 mm.
    EXPECT_NEAR(value(kBeamSigmaFamily, kX), std::sqrt(1 + 400 * z * z), 1e-6) << z;
    EXPECT_NEAR(value(kBeamSigmaFamily, kA), 20, 1e-9) << z;
    // Components 4 and 5 of this family hold the distance from the axis and the combined angle,
    // built from the x and y values.
    EXPECT_NEAR(value(kBeamRayFamily, 4), std::hypot(5 + 20 * z, -5 + 25 * z), 1e-6) << z;
    EXPECT_NEAR(value(kBeamRayFamily, 5), std::hypot(20, 25), 1e-9) << z;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TwinsolTransportTest, FailedTrackingsAreReported) {
  const struct {
    bool thickAbsorber;
    int electrodeCoil;
    int code;
    const char* text;
    const char* caption;
  } cases[] = {
      {true, -1, -779, "Too thick midplane absorber!\nCheck thickness", "Projectile stopped in the Absorber!"},
      {false, 1, -1554, "the ray is out of the electrode", "Solenoid ~ 2"},
  };
  for (const auto& c : cases) {
    G_twinsol model = NewTwinsolModel();
    model.coils[1].enabled = true;
    if (c.thickAbsorber) {
      model.absorberOn = true;
      model.absorber.SetThickness(20000, kMgPerCm2);
    } else {
      model.coils[c.electrodeCoil].electrode.on = true;
    }
    const int code = ComputeTwinsolTransport(model, curves_);
    EXPECT_EQ(code, c.code);
    // The recorder is emptied after the transport, so the single message counted below comes from
    // the report.
    static_cast<RecordingUserChannel&>(User()).Clear();
    ReportTwinsolTracking(code);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, c.text);
    EXPECT_EQ(Messages()[0].caption, c.caption);
    EXPECT_EQ(Messages()[0].style & mb::kIconMask, mb::kIconError);
    // The first-order curves cover the whole grid anyway.
    const distribution& sigma = curves_.Family(kBeamSigmaFamily, kX);
    EXPECT_GT(sigma.GetValue(sigma.GetN()), 0);
  }
}

}  // namespace
}  // namespace zefa
