/*
 * Checks how a progress gauge reports itself, either as a status text on the installed user
 * channel or through a display made by an installed maker. Gauges whose reports are checked live
 * in an inner block, because their destruction sends a last report that the test wants to see.
 */
#include "platform/system/progress_gauge.h"

#include <gtest/gtest.h>

#include "platform/system/user_channel.h"

namespace zefa {
namespace {

// Puts a recording channel in place for each test and gives the earlier one back afterwards, so
// tests do not affect each other.
class ProgressGaugeTest : public ::testing::Test {
 protected:
  ProgressGaugeTest() : previous_(InstallUserChannel(std::make_unique<RecordingUserChannel>())) {}
  ~ProgressGaugeTest() override { InstallUserChannel(std::move(previous_)); }
  // The cast holds only while the channel installed by the constructor is still in place.
  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }

 private:
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(ProgressGaugeTest, StatusLineShowsTheRunningGaugeAndClearsWhenItGoes) {
  {
    TMyGauge gauge("132Sn charge states");
    gauge.SetValue(40);  // not running: ignored
    gauge.SetText("stage 1");
    EXPECT_TRUE(Channel().StatusTexts().empty());
    gauge.Start();
    // Values are held between 0 and 100: 150 shows as 100% and -5 as 0%.
    gauge.SetValue(150);
    gauge.SetValue(-5);
  }
  const std::vector<std::string> expected = {"132Sn charge states stage 1 0%", "132Sn charge states stage 1 100%",
                                             "132Sn charge states stage 1 0%", ""};
  EXPECT_EQ(Channel().StatusTexts(), expected);
}

TEST_F(ProgressGaugeTest, TextsLongerThan198CharactersClearTheLine) {
  TMyGauge gauge("g");
  gauge.SetText(std::string(198, 'a'));
  EXPECT_EQ(gauge.Text().size(), 198u);
  // One character over the limit empties the text; it is not cut to 198.
  gauge.SetText(std::string(199, 'a'));
  EXPECT_EQ(gauge.Text(), "");
  gauge.SetText("x");
  gauge.ClearText();
  EXPECT_EQ(gauge.Text(), "");
}

TEST_F(ProgressGaugeTest, AnInstalledMakerShowsTheGauges) {
  struct Log : GaugeDisplay {
    explicit Log(std::string& log) : log_(log) {}
    void GaugeChanged(const TMyGauge& gauge) override { log_ += std::to_string(gauge.Value()) + ";"; }
    void GaugeFinished(const TMyGauge&) override { log_ += "finished;"; }
    std::string& log_;
  };
  std::string log;
  // The displays keep a reference to log, so it is declared outside the block in which the gauge
  // lives.
  GaugeDisplayMaker previous = InstallGaugeDisplayMaker([&log](const TMyGauge&) { return std::make_unique<Log>(log); });
  {
    TMyGauge gauge("g", 300, 200);
    EXPECT_EQ(gauge.Dx(), 300);
    gauge.Start();
    gauge.SetValue(50);
  }
  InstallGaugeDisplayMaker(std::move(previous));
  // Start itself reports the value 0, before 50 is set.
  EXPECT_EQ(log, "0;50;finished;");
  // With a maker installed, the gauge leaves the status line alone.
  EXPECT_TRUE(Channel().StatusTexts().empty());
}

}  // namespace
}  // namespace zefa
