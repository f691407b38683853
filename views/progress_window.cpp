/*
 * Presents a gauge's state in a small fixed-size window. InstallProgressWindows registers a maker
 * that builds one window per gauge; the constructor takes the caption and shift from the gauge,
 * and GaugeChanged later copies its text and value. Paint draws the texts and picture from the
 * stored state, while the percentage bar is a child widget that draws itself.
 */
#include "views/progress_window.h"

#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/dc.h"
#include "platform/ui/fonts.h"
#include "platform/ui/resource_images.h"
#include "views/screen_size.h"

namespace zefa {
namespace {

constexpr ui::Colour kBackground = ui::Rgb(176, 216, 224);
constexpr ui::Colour kProgressBlue = ui::Rgb(0, 0, 255);
constexpr ui::Colour kProgressRed = ui::Rgb(255, 0, 0);
constexpr char kWorkingText[] = "Working, please wait ...";
constexpr char kReassuringText[] = "All is going as it should.";
// The size as laid out on the window; the constructor reads the picture at twice this size for
// sharpness.
constexpr QSize kPictureSize(224, 32);

// Draws the text centred on the window's middle with its top at y; returns its height.
int CentredText(ui::DC& dc, int y, const std::string& text) {
  const ui::Size extent = dc.GetTextExtent(text);
  // A text 120 pixels wide starts at 150 - 60 = 90.
  dc.TextOut({kProgressWindowWidth / 2 - extent.cx / 2, y}, text);
  return extent.cy;
}

}  // namespace

ui::Point ProgressWindowPosition(ui::Size screen, int dx, int dy) {
  // On a 1920 x 1080 screen without a shift this gives (810, 240).
  return {dx + screen.cx / 2 - kProgressWindowWidth / 2, static_cast<int>(screen.cy / 2.0 - 300 + dy)};
}

ProgressWindow::ProgressWindow(const TMyGauge& gauge)
    : bar_(new QProgressBar(this)), picture_(ui::ResourceImage(kProgressPictureId, kPictureSize * 2)) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Showing the window must not take the activation from the window the user works in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QString::fromStdString(gauge.Caption()));
  SetBkgndColour(kBackground);
  resize(kProgressWindowWidth, kProgressWindowHeight);
  const ui::Point corner = ProgressWindowPosition(ScreenSize(), gauge.Dx(), gauge.Dy());
  move(corner.x, corner.y);
  bar_->setProperty("id", kProgressBarId);
  bar_->setGeometry(5, 65, 285, 30);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setFormat("%p%");
  bar_->setTextVisible(true);
  // The hidden state doubles as the mark that the gauge has not yet been seen running;
  // GaugeChanged tests it.
  bar_->hide();
  ui::KeepUsableDuringCalculations(*this);
  show();
}

void ProgressWindow::GaugeChanged(const TMyGauge& gauge) {
  statusText_ = gauge.Text();
  bar_->setValue(gauge.Value());
  if (gauge.IsRunning() && bar_->isHidden()) {
    bar_->show();
    Invalidate();
    // The first time, painting happens at once instead of waiting for the event loop, which a busy
    // calculation may not reach soon. Later changes only request a repaint.
    repaint();
    return;
  }
  Invalidate();
}

void ProgressWindow::Paint(ui::DC& dc, bool, const ui::Rect&) {
  dc.SelectFont(ui::SharedFontSpec(ui::SharedFont::kTitle));
  dc.SetBkMode(ui::BackgroundMode::kTransparent);
  dc.SetTextColour(kProgressBlue);
  CentredText(dc, 20, kWorkingText);
  dc.SetTextColour(kProgressRed);
  const int reassuringHeight = dc.GetTextExtent(kReassuringText).cy;
  // The text's lower edge lies at 180, so a height of 16 puts its top at 164.
  CentredText(dc, 180 - reassuringHeight, kReassuringText);
  if (!statusText_.empty()) {
    const int statusHeight = dc.GetTextExtent(statusText_).cy;
    CentredText(dc, static_cast<int>(1.5 * statusHeight + 20), statusText_);
  }
  const int x = (kProgressWindowWidth - kPictureSize.width()) / 2;
  // The picture is centred between the bar's lower edge (65 + 30 = 95) and the reassuring text.
  // With that text 16 high, y is (164 + 95 - 32) / 2 = 113. Moving the bar means changing the 95
  // too.
  const int y = (180 - reassuringHeight + 95 - kPictureSize.height()) / 2;
  dc.StretchImage(picture_, {x, y, x + kPictureSize.width(), y + kPictureSize.height()});
}

void InstallProgressWindows() {
  InstallGaugeDisplayMaker([](const TMyGauge& gauge) { return std::make_unique<ProgressWindow>(gauge); });
}

}  // namespace zefa
