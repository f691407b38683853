#include "plot/painting/painter_support.h"

#include "views/window_printout.h"

namespace zefa {

ui::FontSpec PlotFont(const TMyPlot& plot, int i) {
  ui::FontSpec font;
  font.face = "Arial";
  font.height = plot.Geometry().fontHeights[i];
  font.weight = i == 0 ? 700 : 400;
  return font;
}

bool PlotPrinting() { return gWindowPrinting; }

SavedDcState::SavedDcState(ui::DC& dc)
    : dc_(dc),
      pen_(dc.CurrentPen()),
      brush_(dc.CurrentBrush()),
      font_(dc.CurrentFont()),
      textColour_(dc.SetTextColour(0)),
      bkColour_(dc.SetBkColour(kWhite)),
      bkMode_(dc.SetBkMode(ui::BackgroundMode::kTransparent)),
      align_(dc.SetTextAlign(ui::TextAlign::kLeft)) {
  dc.SetTextColour(textColour_);
  dc.SetBkColour(bkColour_);
}

SavedDcState::~SavedDcState() {
  dc_.SelectPen(pen_);
  dc_.SelectBrush(brush_);
  dc_.SelectFont(font_);
  dc_.SetTextColour(textColour_);
  dc_.SetBkColour(bkColour_);
  dc_.SetBkMode(bkMode_);
  dc_.SetTextAlign(align_);
}

}  // namespace zefa
