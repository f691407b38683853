/*
 * Checks the window that shows a calculation's progress. Code that calculates talks to a TMyGauge,
 * and the installed display maker gives each gauge a ProgressWindow behind it. The tests drive the
 * gauge and read the bar, the painted texts and the position from that window. The maker must be
 * installed before a gauge is made, which the fixture's constructor sees to.
 */
#include "views/progress_window.h"

#include <gtest/gtest.h>

#include "platform/ui/recording_dc.h"
#include "testing/gui_harness.h"
#include "views/screen_size.h"

namespace zefa {
namespace {

// Gauges made meanwhile show progress windows.
class ProgressWindowTest : public ::testing::Test {
 protected:
  ProgressWindowTest() { InstallProgressWindows(); }
  // Takes the maker out again, so gauges in later tests do not open these windows.
  ~ProgressWindowTest() override { InstallGaugeDisplayMaker({}); }

  // The cast is to a reference, so a gauge with another kind of display throws here instead of
  // giving a null window.
  static ProgressWindow& WindowOf(const TMyGauge& gauge) { return dynamic_cast<ProgressWindow&>(gauge.Display()); }
};

TEST_F(ProgressWindowTest, BarIsHiddenUntilStartAndShowsTheClampedValue) {
  TMyGauge gauge("Results report");
  const ProgressWindow& window = WindowOf(gauge);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Results report");
  EXPECT_EQ(testing_support::FindById(const_cast<ProgressWindow&>(window), kProgressBarId), &window.Bar());
  // A value set before Start is dropped: the bar stays hidden and at 0.
  gauge.SetValue(50);
  EXPECT_TRUE(window.Bar().isHidden());
  EXPECT_EQ(window.Bar().value(), 0);

  gauge.Start();
  EXPECT_FALSE(window.Bar().isHidden());
  const struct {
    int set, shown;
    const char* text;
  } cases[] = {{150, 100, "100%"}, {-5, 0, "0%"}, {42, 42, "42%"}};
  // Values are held within 0 to 100, so 150 shows as 100 and -5 as 0, and the text follows the
  // held value.
  for (const auto& c : cases) {
    gauge.SetValue(c.set);
    EXPECT_EQ(window.Bar().value(), c.shown) << c.set;
    EXPECT_EQ(window.Bar().text(), c.text) << c.set;
  }
  // Finishing does not close the window; it is still visible while the gauge exists.
  gauge.Finish();
  EXPECT_TRUE(window.isVisible());
}

// The texts the window paints, in order.
std::vector<std::string> PaintedTexts(ProgressWindow& window) {
  ui::RecordingDC dc;
  window.Paint(dc, true, window.ClientRect());
  std::vector<std::string> texts;
  // Cuts each recorded call at its first quotation mark. What follows the closing mark stays in
  // the string, which is why the test below compares with starts_with.
  for (const std::string& call : dc.Calls())
    if (call.starts_with("TextOut")) texts.push_back(call.substr(call.find('"')));
  return texts;
}

TEST_F(ProgressWindowTest, StatusLineShowsTextsOfAtMost198Characters) {
  TMyGauge gauge("Profile");
  ProgressWindow& window = WindowOf(gauge);
  EXPECT_EQ(PaintedTexts(window).size(), 2u);  // the two fixed texts
  const std::string longest(198, 'z');
  gauge.SetText(longest);
  const std::vector<std::string> texts = PaintedTexts(window);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(texts[2].starts_with('"' + longest + '"'));
  // One character more than the limit is not shortened: the status line is left out altogether,
  // and the previous text goes with it.
  gauge.SetText(std::string(199, 'z'));
  EXPECT_EQ(PaintedTexts(window).size(), 2u);
  gauge.SetText("132Sn");
  gauge.ClearText();
  EXPECT_EQ(window.StatusText(), "");
}

// The corner lies 150 left of and 300 above the screen centre: 1280 / 2 - 150 = 490 and 1024 / 2 -
// 300 = 212. An odd height is halved downwards, 1023 / 2 = 511, giving 211. The shift is simply
// added, 490 + 300 = 790. A gauge takes the same shift as its second and third arguments.
TEST_F(ProgressWindowTest, PlacedLeftAndAboveTheScreenCentreAndShifted) {
  EXPECT_EQ(ProgressWindowPosition({1280, 1024}, 0, 0), (ui::Point{490, 212}));
  EXPECT_EQ(ProgressWindowPosition({1280, 1024}, 300, 200), (ui::Point{790, 412}));
  EXPECT_EQ(ProgressWindowPosition({1280, 1023}, 0, 0), (ui::Point{490, 211}));
  TMyGauge gauge("Shifted", 0, 280);
  const ProgressWindow& window = WindowOf(gauge);
  const ui::Point corner = ProgressWindowPosition(ScreenSize(), 0, 280);
  EXPECT_EQ(window.pos(), QPoint(corner.x, corner.y));
  EXPECT_EQ(window.size(), QSize(kProgressWindowWidth, kProgressWindowHeight));
}

TEST_F(ProgressWindowTest, RendersTidily) {
  TMyGauge gauge("Transmission of 132Sn");
  gauge.Start();
  gauge.SetValue(64);
  gauge.SetText("132Sn 50+ stripper");
  testing_support::SaveRenderings(WindowOf(gauge), "progress_window");
}

}  // namespace
}  // namespace zefa
