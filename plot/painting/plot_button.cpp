// The small button at the top right of each plot of a window with several
// plots: it opens the plot alone.
#include <QMetaObject>

#include "platform/ui/window.h"
#include "plot/my_plot.h"
#include "views/push_buttons.h"

namespace zefa {

namespace {

constexpr int kButtonSize = 15;
// Glyphs of the button's states.
constexpr int kPlotButtonUp = 12752;
constexpr int kPlotButtonDown = 12753;
constexpr int kPlotButtonFocus = 12754;

void DeleteButton(TMyGlyphButton* button) { delete button; }

}  // namespace

void TMyPlot::CreatePlotButton(ui::Window& window, int id) {
  plotButton_ = {new TMyGlyphButton(&window, id, QString(), 0, 0, kButtonSize, kButtonSize), &DeleteButton};
  plotButton_->SetGlyph(kPlotButtonUp, kGlyphUp);
  plotButton_->SetGlyph(kPlotButtonDown, kGlyphDown);
  plotButton_->SetGlyph(kPlotButtonFocus, kGlyphFocus);
  plotButton_->setFocusPolicy(Qt::ClickFocus);
  PlacePlotButton();
}

void TMyPlot::PlacePlotButton() {
  if (!plotButton_) return;
  plotButton_->setGeometry(innerDevice_.right - 17, innerDevice_.top + 2, kButtonSize, kButtonSize);
  plotButton_->show();
  plotButton_->update();
}

void TMyPlot::HidePlotButton() {
  if (plotButton_) plotButton_->hide();
}

void TMyPlot::PostButtonKillFocus() {
  if (!plotButton_) return;
  QMetaObject::invokeMethod(
      plotButton_.get(), [button = plotButton_.get()] { button->clearFocus(); }, Qt::QueuedConnection);
}

}  // namespace zefa
