// TMyPlot::DrawRunStatistics: the run statistics box of a Monte Carlo plot in
// the right margin, below the contour box. Lines wider than the margin widen the
// box to the left.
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
  dc.SelectPen({kBlack, 1, ui::PenStyle::kSolid});
  dc.SelectBrush(ui::Brush::Solid(kLightGrey));
  dc.Rectangle({left, top, kRunStatisticsPainterBoxRight, top - static_cast<int>(runStatistics_.size()) * pitch});
  int y = top - 2;
  for (const McStatisticsLine& line : runStatistics_) {
    dc.SetTextColour(LineColour(line.colour));
    DrawMarkupText(dc, centre, y, line.text, font, ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
    y -= pitch;
  }
}

}  // namespace zefa
