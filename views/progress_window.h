#pragma once
// The progress window of TMyGauge: a small window without buttons, titled with
// the gauge's caption, that shows two fixed texts, a picture, the gauge's
// status text and, once the gauge has started, its percentage bar. It takes
// no input; a calculation polls Escape itself.

#include <QProgressBar>
#include <QPointer>

#include "platform/system/progress_gauge.h"
#include "platform/ui/window.h"

namespace zefa {

inline constexpr int kProgressBarId = 7040;
inline constexpr int kProgressPictureId = 8903;
inline constexpr int kProgressWindowWidth = 300;
inline constexpr int kProgressWindowHeight = 200;  // below the caption

// The top-left corner of a progress window shifted by (dx, dy) on the screen:
// 150 pixels left of the centre and 300 above it before the shift.
ui::Point ProgressWindowPosition(ui::Size screen, int dx, int dy);

class ProgressWindow : public ui::Window, public GaugeDisplay {
  Q_OBJECT

 public:
  explicit ProgressWindow(const TMyGauge& gauge);

  // Shows the bar once the gauge runs (painting at once the first time), its value and the status text.
  void GaugeChanged(const TMyGauge& gauge) override;
  // The window stays until the gauge goes.
  void GaugeFinished(const TMyGauge&) override {}

  const QProgressBar& Bar() const { return *bar_; }
  const std::string& StatusText() const { return statusText_; }

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;

 private:
  QProgressBar* bar_;
  QImage picture_;
  std::string statusText_;
};

// Has every gauge made from now on shown in a progress window.
void InstallProgressWindows();

}  // namespace zefa
