// The elapsed-time window shows the seconds as hours:minutes:seconds and as seconds.

#include "app/elapsed_time_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::FindControl;

// Hours are not folded into days and grow past two digits when needed: 360000 s is 100 hours and
// reads 100:00:00. 3725 s is 3600 + 2 * 60 + 5 and reads 01:02:05.
TEST(ElapsedTimeDialog, ShowsTheClockAndTheSeconds) {
  const struct {
    long seconds;
    const char* clock;
  } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {360000, "100:00:00"}};
  for (const auto& c : cases) {
    TExpTimeDlg window(nullptr, c.seconds);
    window.show();
    EXPECT_EQ(FindControl<QLabel>(window, 11474)->text(), c.clock);
    EXPECT_EQ(FindControl<QLabel>(window, 11475)->text(), QString::number(c.seconds));
    // One picture is enough, so only the first case is rendered.
    if (c.seconds == 3725) testing_support::SaveRenderings(window, "elapsed_time");
  }
}

}  // namespace
}  // namespace zefa::ui
