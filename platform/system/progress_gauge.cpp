#include "platform/system/progress_gauge.h"

#include <algorithm>
#include <utility>

#include "platform/system/user_channel.h"

namespace zefa {

TMyGauge::TMyGauge(std::string caption) : caption_(std::move(caption)) {}

TMyGauge::~TMyGauge() {
  if (running_) Finish();
}

void TMyGauge::SetText(const std::string& text) {
  text_ = text;
  if (running_) Show();
}

void TMyGauge::Start() {
  running_ = true;
  value_ = 0;
  Show();
}

void TMyGauge::SetValue(int percent) {
  if (!running_) return;
  percent = std::clamp(percent, 0, 100);
  if (percent == value_) return;
  value_ = percent;
  Show();
}

void TMyGauge::Finish() {
  running_ = false;
  User().SetStatusText("");
}

void TMyGauge::Show() {
  std::string line = caption_;
  if (!text_.empty()) line += " " + text_;
  line += " " + std::to_string(value_) + "%";
  User().SetStatusText(line);
}

}  // namespace zefa
