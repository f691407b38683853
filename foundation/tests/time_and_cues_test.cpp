/*
 * Checks time differences, the sound and escape cues, and the text form of a curve. The cue tests
 * run on global state: their fixture points gOptions and gProgramDir at its own options and folder
 * and installs a user channel that records sounds, then puts the former options and channel back.
 * The time and curve tests need none of this.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/distribution_text.h"
#include "foundation/escape_poll.h"
#include "foundation/sounds.h"
#include "foundation/time_stamp.h"
#include "numerics/distribution2.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

TEST(ElapsedTime, SplitsTheDifference) {
  // 90061.5 s is one day, 1 h, 1 min, 1 s and 50 hundredths; the whole day shows up in no field
  // here. 400 days make 400 * 12 / 365 = 13 months, so 1 year and 1 month.
  const struct {
    double seconds;
    int year, month, hour, minute, second, hundredths;
  } cases[] = {
      {90061.5, 0, 0, 1, 1, 1, 50},
      {400 * 86400.0, 1, 1, 0, 0, 0, 0},
      {59.994, 0, 0, 0, 0, 59, 99},
  };
  for (const auto& c : cases) {
    TimeStamp a, b, out;
    a.seconds = 1000;
    b.seconds = 1000 + c.seconds;
    // ElapsedTime does not set day, so the 17 must still be there afterwards.
    out.day = 17;
    ElapsedTime(a, b, out);
    EXPECT_NEAR(out.seconds, c.seconds, 1e-9);
    EXPECT_EQ(out.year, c.year) << c.seconds;
    EXPECT_EQ(out.month, c.month) << c.seconds;
    EXPECT_EQ(out.hour, c.hour) << c.seconds;
    EXPECT_EQ(out.minute, c.minute) << c.seconds;
    EXPECT_EQ(out.second, c.second) << c.seconds;
    EXPECT_EQ(out.hundredths, c.hundredths) << c.seconds;
    EXPECT_EQ(out.day, 17);
  }
}

TEST(GetTimeStamp, RunningSecondsFollowTheFields) {
  TimeStamp stamp;
  GetTimeStamp(stamp);
  EXPECT_GE(stamp.year, 2024);
  EXPECT_DOUBLE_EQ(stamp.seconds, RunningSeconds(stamp));
  TimeStamp later = stamp;
  later.minute += 1;
  EXPECT_NEAR(RunningSeconds(later) - RunningSeconds(stamp), 60, 1e-6);
}

// The program's options and a recording user channel over a program folder with sounds.
class SoundCues : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = gOptions;
    gOptions = &options_;
    gProgramDir = folder_.Path() + "/";
    std::filesystem::create_directory(folder_ / "bin");
    folder_.Write("bin/break.wav", "RIFF");
    auto channel = std::make_unique<RecordingUserChannel>();
    // A plain pointer is kept before the move, so the tests can still read the recorded sounds.
    channel_ = channel.get();
    saved_ = InstallUserChannel(std::move(channel));
  }
  void TearDown() override {
    InstallUserChannel(std::move(saved_));
    gOptions = savedOptions_;
    gProgramDir.clear();
  }
  ProgramOptions* savedOptions_ = nullptr;
  ProgramOptions options_;
  testing::TempFolder folder_;
  RecordingUserChannel* channel_ = nullptr;
  std::unique_ptr<UserChannel> saved_;
};

TEST_F(SoundCues, PlayOnlyWithTheSoundOptionAndAnExistingFile) {
  options_.Sound = 0;
  EXPECT_FALSE(PlaySoundFile("break.wav"));
  options_.Sound = 1;
  // SetUp writes no welcome.wav, so the option alone is not enough.
  EXPECT_FALSE(PlaySoundFile("welcome.wav"));
  EXPECT_TRUE(PlaySoundFile("break.wav"));
  ASSERT_EQ(channel_->Sounds().size(), 1u);
  EXPECT_EQ(channel_->Sounds()[0], folder_ / "bin/break.wav");
}

TEST_F(SoundCues, EscapeIsAnsweredAtOnceAndSoundsTheBreak) {
  options_.Sound = 1;
  EXPECT_FALSE(EscapePressed());
  channel_->QueueEscapes(1);
  EXPECT_TRUE(EscapePressed());
  // The one queued escape was used up by the call before.
  EXPECT_FALSE(EscapePressed());
  EXPECT_EQ(channel_->Sounds().size(), 1u);
}

TEST(WriteDistributionText, OneLinePerPoint) {
  testing::TempFolder folder;
  distribution2 curve(0, 1, 2);
  curve.PutPoint(0, 0.5, 2);
  curve.PutPoint(1, 1.25, 3e-5);
  curve.PutPoint(2, 10, 0);
  ASSERT_TRUE(WriteDistributionText(folder / "c.txt", curve));
  // Each line has a blank before its end; the curve's last index is 2, which makes three points.
  EXPECT_EQ(folder.Read("c.txt"), "0.500 2.000e+00 \n1.250 3.000e-05 \n10.000 0.000e+00 \n");
  EXPECT_FALSE(WriteDistributionText(folder / "no/c.txt", curve));
}

}  // namespace
}  // namespace zefa
