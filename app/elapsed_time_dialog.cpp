/*
 * Fills the elapsed-time window from the whole seconds handed to the constructor, once as a clock
 * and once as a plain number.
 */
#include "app/elapsed_time_dialog.h"

#include <cstdio>
#include <string>

#include "platform/ui/button_glyphs.h"

namespace zefa::ui {

namespace {
constexpr int kClockText = 11474;
constexpr int kSecondsText = 11475;
}  // namespace

TExpTimeDlg::TExpTimeDlg(QWidget* parent, long seconds, int resourceId)
    : Dialog(parent, resourceId), seconds_(seconds) {
  SetButtonGlyphs(*this, {{kIdCancel, 18594}});
}

void TExpTimeDlg::SetupWindow() {
  char clock[32];
  // 3725 seconds give 01:02:05; hours are not wrapped at 24 and may take more than two digits.
  std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", seconds_ / 3600, seconds_ % 3600 / 60, seconds_ % 60);
  SetText(kClockText, clock);
  SetText(kSecondsText, std::to_string(seconds_));
}

}  // namespace zefa::ui
