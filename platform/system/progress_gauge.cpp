/*
 * Tracks a gauge's percentage and text and reports changes to the display made with it. Without an
 * installed maker the display writes to the user channel's status line. The maker is kept per
 * thread, so it must be installed on the thread that creates the gauges, and before they are made.
 */
#include "platform/system/progress_gauge.h"

#include <algorithm>
#include <utility>

#include "platform/system/user_channel.h"

namespace zefa {
namespace {

// The gauge on the status line while it runs.
class StatusLineDisplay : public GaugeDisplay {
 public:
  void GaugeChanged(const TMyGauge& gauge) override {
    // SetText reports a change even before Start or after Finish; such text must not appear on the
    // status line.
    if (!gauge.IsRunning()) return;
    std::string line = gauge.Caption();
    if (!gauge.Text().empty()) line += " " + gauge.Text();
    line += " " + std::to_string(gauge.Value()) + "%";
    User().SetStatusText(line);
  }
  void GaugeFinished(const TMyGauge&) override { User().SetStatusText(""); }
};

// Per thread: gauges of a worker thread show on its own (quiet) user channel.
GaugeDisplayMaker& Maker() {
  thread_local GaugeDisplayMaker maker;
  return maker;
}

std::unique_ptr<GaugeDisplay> MakeDisplay(const TMyGauge& gauge) {
  if (Maker()) return Maker()(gauge);
  return std::make_unique<StatusLineDisplay>();
}

}  // namespace

GaugeDisplayMaker InstallGaugeDisplayMaker(GaugeDisplayMaker maker) { return std::exchange(Maker(), std::move(maker)); }

// display_ is the last member, so a maker that looks at the gauge finds its caption and shifts
// set, the value 0 and the gauge not running.
TMyGauge::TMyGauge(std::string caption, int dx, int dy)
    : caption_(std::move(caption)), dx_(dx), dy_(dy), display_(MakeDisplay(*this)) {}

TMyGauge::~TMyGauge() {
  if (running_) Finish();
}

void TMyGauge::SetText(const std::string& text) {
  text_ = text.size() <= kMaxTextLength ? text : std::string();
  display_->GaugeChanged(*this);
}

void TMyGauge::ClearText() { SetText(""); }

void TMyGauge::Start() {
  running_ = true;
  value_ = 0;
  display_->GaugeChanged(*this);
}

void TMyGauge::SetValue(int percent) {
  if (!running_) return;
  percent = std::clamp(percent, 0, 100);
  // A calculation may set the same percentage many times over; only a new one redraws the display.
  if (percent == value_) return;
  value_ = percent;
  display_->GaugeChanged(*this);
}

void TMyGauge::Finish() {
  running_ = false;
  display_->GaugeFinished(*this);
}

}  // namespace zefa
