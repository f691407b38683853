#include "plot/painting/run_statistics_painter.h"

#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

ui::Colour ColourOf(McStatisticsColour c) {
  switch (c) {
    case McStatisticsColour::kLightRed: return kLightRed;
    case McStatisticsColour::kLightBlue: return kLightBlue;
    case McStatisticsColour::kWhite: return kWhite;
    default: return kBlack;
  }
}

}  // namespace

void DrawRunStatistics(ui::DC& dc, const TMyPlot& plot, std::span<const McStatisticsLine> lines) {
  if (!plot.Visible()) return;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, plot.Frame());
  const SavedDcState saved(dc);
  const ui::FontSpec font = PlotFont(plot, 3);
  const int placing = plot.Mode() == kPlotSpots ? PlotFont(plot, 2).height : font.height;
  const int pitch = font.height + 2;
  const int top = kPlotSpace - 8 * (placing + 2) - 10;
  dc.SelectFont(font);
  dc.SelectPen({kBlack, 1, ui::PenStyle::kSolid});
  dc.SelectBrush(ui::Brush::Solid(kLightGrey));
  dc.Rectangle({10000, top, 11060, top - static_cast<int>(lines.size()) * pitch});
  dc.SetTextAlign(ui::TextAlign::kCenter);
  int y = top - 2;
  for (const McStatisticsLine& line : lines) {
    dc.SetTextColour(ColourOf(line.colour));
    dc.TextOut({10530, y}, line.text);
    y -= pitch;
  }
}

}  // namespace zefa
