/*
 * Supplies the painters with fonts sized from the plot's geometry, text measuring and fitting, and
 * a scope guard for drawing state. FontFittingWidth repeats MarkupTextWidth after each shrink, as
 * the new width is measured, not assumed.
 */
#include "plot/painting/painter_support.h"

#include <algorithm>

#include "platform/ui/markup_text.h"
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

int MarkupTextWidth(ui::DC& dc, std::string_view text, const ui::FontSpec& font) {
  const ui::Rect nowhere{0, 0, 0, 0};
  return DrawMarkupText(dc, 0, 0, text, font, ui::TextAlign::kLeft, MarkupClip::kWholeText, &nowhere);
}

ui::FontSpec FontFittingWidth(ui::DC& dc, std::string_view text, ui::FontSpec font, int width) {
  constexpr int kShrinkSteps = 8;
  int textWidth = MarkupTextWidth(dc, text, font);
  for (int i = 0; i < kShrinkSteps && textWidth > width && font.height > 1; ++i) {
    // Aims 2% under the limit: height 100 with text 500 wide and a limit of 400 gives 0.784, so
    // 78. The text may still be too wide after the last step or at height 1.
    const double factor = 0.98 * width / textWidth;
    font.height = std::max(1, static_cast<int>(font.height * factor));
    if (font.width > 0) font.width = std::max(1, static_cast<int>(font.width * factor));
    textWidth = MarkupTextWidth(dc, text, font);
  }
  return font;
}

SavedDcState::SavedDcState(ui::DC& dc)
    : dc_(dc),
      pen_(dc.CurrentPen()),
      brush_(dc.CurrentBrush()),
      font_(dc.CurrentFont()),
      textColour_(dc.SetTextColour(0)),
      bkColour_(dc.SetBkColour(kWhite)),
      bkMode_(dc.SetBkMode(ui::BackgroundMode::kTransparent)),
      align_(dc.SetTextAlign(ui::TextAlign::kLeft)) {
  // The setters return the old values, so reading them overwrote them. Only the two colours are
  // put back here; transparent background and left alignment stay in force until the destructor.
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
