// TMyPlot::DrawRunStatistics: the run statistics box of a Monte Carlo plot in
// the right margin, below the contour box, and for catcher runs a second box
// below it. Lines wider than the margin widen the boxes to the left.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/markup_text.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

constexpr int kRunStatisticsPainterBoxLeft = 10000;
constexpr int kRunStatisticsPainterBoxRight = 11060;

ui::Colour LineColour(McStatisticsColour c) {
  switch (c) {
    case McStatisticsColour::kLightRed: return kLightRed;
    case McStatisticsColour::kLightBlue: return kLightBlue;
    case McStatisticsColour::kWhite: return kWhite;
    case McStatisticsColour::kRateTitle: return ui::Rgb(48, 101, 48);
    case McStatisticsColour::kRateValue: return ui::Rgb(32, 136, 96);
    case McStatisticsColour::kRateBeam: return ui::Rgb(48, 64, 95);
    case McStatisticsColour::kCatcherKind: return ui::Rgb(2, 17, 108);
    case McStatisticsColour::kCatcherSurvived: return ui::Rgb(91, 1, 31);
    default: return kBlack;
  }
}

}  // namespace

void TMyPlot::SetRunStatistics(std::vector<McStatisticsLine> lines) { runStatistics_ = std::move(lines); }

void TMyPlot::DrawRunStatistics(ui::DC& dc) {
  if (runStatistics_.empty()) return;
  const SavedDcState saved(dc);
  const ui::FontSpec font = PlotFont(*this, 3);
  const int h = font.height;
  const int pitch = h + 2;
  // Mode 20 places the box by the rows of its spot labels' font.
  const int rowsOf = mode_ == kPlotSpots ? PlotFont(*this, 2).height : h;
  const int top = kPlotSpace - 8 * (rowsOf + 2) - 10;  // the frame's top is kPlotSpace
  dc.SelectFont(font);
  int widest = 0;
  for (const McStatisticsLine& line : runStatistics_)
    widest = std::max(widest, std::abs(dc.GetTextExtent(line.text).cx));
  const int left = std::min(kRunStatisticsPainterBoxLeft,
                            kRunStatisticsPainterBoxRight - widest - 3 * dc.GetTextMetrics().aveCharWidth);
  const int centre = (left + kRunStatisticsPainterBoxRight) / 2;
  const auto drawBox = [&](int boxTop, bool second, ui::Pen pen, ui::Colour fill) {
    const auto count = std::count_if(runStatistics_.begin(), runStatistics_.end(),
                                     [second](const McStatisticsLine& line) { return line.secondBox == second; });
    dc.SelectPen(pen);
    dc.SelectBrush(ui::Brush::Solid(fill));
    dc.Rectangle({left, boxTop, kRunStatisticsPainterBoxRight, boxTop - static_cast<int>(count) * pitch});
    int y = boxTop - 2;
    for (const McStatisticsLine& line : runStatistics_) {
      if (line.secondBox != second) continue;
      dc.SetTextColour(LineColour(line.colour));
      DrawMarkupText(dc, centre, y, line.text, font, ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
      y -= pitch;
    }
  };
  drawBox(top, false, {kBlack, 1, ui::PenStyle::kSolid}, kLightGrey);
  // The second box starts three gaps and a text height below the fifth line.
  const int fifthLine = top - 2 - 4 * pitch;
  if (runStatistics_.back().secondBox)
    drawBox(fifthLine - 3 * 2 - h, true, {ui::Rgb(11, 71, 11), 1, ui::PenStyle::kSolid}, ui::Rgb(152, 152, 176));
}

}  // namespace zefa
