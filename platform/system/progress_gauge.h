#pragma once
// TMyGauge: the progress of a long calculation: a percentage that the
// calculation sets while it runs and a status text naming its current item.
// How it is shown is a seam: by default on the user channel's status line
// ("<caption> <text> <value>%", cleared when the gauge finishes or goes
// away); the GUI installs a maker of progress windows.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zefa {

class TMyGauge;

// Shows one gauge; made with the gauge and destroyed with it.
class GaugeDisplay {
 public:
  virtual ~GaugeDisplay() = default;
  // The gauge started, or its value or text changed.
  virtual void GaugeChanged(const TMyGauge& gauge) = 0;
  virtual void GaugeFinished(const TMyGauge& gauge) = 0;
};

using GaugeDisplayMaker = std::function<std::unique_ptr<GaugeDisplay>(const TMyGauge& gauge)>;
// Installs the maker of the displays of gauges made from now on on the calling
// thread and returns the one it replaces; an empty maker restores the status line.
GaugeDisplayMaker InstallGaugeDisplayMaker(GaugeDisplayMaker maker);

class TMyGauge {
 public:
  // The longest status text shown; a longer one leaves the line empty.
  static constexpr std::size_t kMaxTextLength = 198;

  // caption: the title; dx, dy: a shift of a progress window from its place.
  explicit TMyGauge(std::string caption, int dx = 0, int dy = 0);
  ~TMyGauge();
  TMyGauge(const TMyGauge&) = delete;
  TMyGauge& operator=(const TMyGauge&) = delete;

  // The status text: a text of at most kMaxTextLength characters, else none.
  void SetText(const std::string& text);
  void ClearText();
  void Start();
  // Clamped to 0..100; ignored unless running.
  void SetValue(int percent);
  void Finish();

  const std::string& Caption() const { return caption_; }
  const std::string& Text() const { return text_; }
  int Dx() const { return dx_; }
  int Dy() const { return dy_; }
  bool IsRunning() const { return running_; }
  int Value() const { return value_; }
  GaugeDisplay& Display() const { return *display_; }

 private:
  std::string caption_;
  int dx_;
  int dy_;
  std::string text_;
  int value_ = 0;
  bool running_ = false;
  std::unique_ptr<GaugeDisplay> display_;
};

}  // namespace zefa
