#pragma once
// TMyGauge: the progress window of long core calculations, shown on the user
// channel's status line ("<caption> <text> <value>%"); the status line is
// cleared when the gauge finishes or goes away.

#include <string>

namespace zefa {

class TMyGauge {
 public:
  explicit TMyGauge(std::string caption);
  ~TMyGauge();
  TMyGauge(const TMyGauge&) = delete;
  TMyGauge& operator=(const TMyGauge&) = delete;

  void SetText(const std::string& text);
  void Start();
  // Clamped to 0..100; ignored unless running.
  void SetValue(int percent);
  void Finish();

  bool IsRunning() const { return running_; }
  int Value() const { return value_; }

 private:
  void Show();

  std::string caption_;
  std::string text_;
  int value_ = 0;
  bool running_ = false;
};

}  // namespace zefa
