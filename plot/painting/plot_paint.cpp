// TMyPlot::Paint: the plot space over the frame, the derived sizes, a pending
// zoom, the frame, the mode's content and the border of the inner area.
#include <algorithm>

#include "platform/ui/dc.h"
#include "plot/my_plot.h"
#include "plot/painting/layout_mapping.h"
#include "plot/painting/painter_support.h"

namespace zefa {

// The keeper is taken before MapPlotSpace changes the mapping, and the outline is drawn in the
// plot's own space, as in Paint.
void TMyPlot::PaintContourOverlay(ui::DC& dc) {
  if (!visible_ || !contour_) return;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, frame_);
  DrawContourOutline(dc);
}

void TMyPlot::PaintLabelOverlay(ui::DC& dc) {
  if (!visible_) return;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, frame_);
  DrawPeakLabels(dc);
}

// A legend needs both threshold bitmaps; with either one unset no mode draws it, whatever the list
// below says.
bool TMyPlot::DrawsColourLegend() const {
  if (!raiseBitmap_ || !lowerBitmap_) return false;
  switch (mode_) {
    case kPlotChart:
    case kPlotClassChart:
    case kPlotPeaks:
    case kPlotSpots:
    case kPlotMcFission:
    case kPlotMcCatcher:
    case kPlotMcTransmission:
    case kPlotSpectrum2D:
    case kPlotRateDensity:
    case kPlotTrajectoryCounts:
      return true;
    default:
      return false;
  }
}

// The four modes named here claim the room even without threshold bitmaps, because DrawReadout
// puts its box there too.
bool TMyPlot::UsesRoomBesideFrame() const {
  return DrawsColourLegend() || mode_ == kPlotSpots || mode_ == kPlotPeaks || mode_ == kPlotChart ||
         mode_ == kPlotClassChart;
}

void TMyPlot::Paint(ui::DC& dc, int textSize, int lineGap, bool plotsOnly, bool small) {
  if (!visible_) return;
  if (PlotPrinting()) plotsOnly = false;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, frame_);

  // Fonts, the inner area and everything drawn later depend on this geometry, so it comes first.
  // PlotFont reads its heights from it for the character width measured next.
  geometry_ = ComputePlotGeometry(frame_, textSize, lineGap, small);
  const ui::FontSpec oldFont = dc.SelectFont(PlotFont(*this, 1));
  const int aveCharWidth = dc.GetTextMetrics().aveCharWidth;
  dc.SelectFont(oldFont);
  inner_ = InnerArea(geometry_, aveCharWidth);
  if (legendInside_ && UsesRoomBesideFrame()) inner_.right -= kColourLegendRoom;
  // The margin only grows: a wide Y axis pushes the left edge to the right, a narrow one leaves it
  // where InnerArea put it.
  inner_.left = std::max(inner_.left, YAxisMargin(dc));

  // innerDevice_ still holds the pixels of the last full paint here. They are turned into the
  // present logical space before the zoom is applied, so this must stay above the line that renews
  // innerDevice_. In run states 0 and 2 the zoom waits.
  if (zoomPending_ && mcRunState_ != 0 && mcRunState_ != 2) {
    const ui::Rect logical = dc.DPtoLP(ui::Rect{innerDevice_.left, innerDevice_.top, innerDevice_.right,
                                                innerDevice_.bottom});
    ApplyZoom({logical.left, logical.top, logical.right, logical.bottom});
  }
  // Ends before innerDevice_ is renewed and before the frame is drawn, so a plots-only call keeps
  // the device area of the last full paint. A printout never takes this way, as the flag is
  // cleared for it above.
  if (plotsOnly) {
    if (gDataCursorSwitch == 0) DrawReadout(dc);
    return;
  }

  // Logical y grows upwards and device y downwards, so the corners are put in order before they
  // are stored. PlacePlotButton and the next pending zoom read the result.
  const ui::Rect device =
      dc.LPtoDP(ui::Rect{inner_.left, inner_.top, inner_.right, inner_.bottom}).Normalized();
  innerDevice_ = {device.left, device.top, device.right, device.bottom};
  DrawFrame(dc);
  switch (mode_) {
    case kPlotChart:
    case kPlotClassChart:
      DrawChartCells(dc);
      break;
    case kPlotPeaks:
      DrawPeaks(dc);
      break;
    case kPlotSpots:
    case kPlotMcFission:
    case kPlotMcCatcher:
    case kPlotMcTransmission:
      // Monte Carlo runs draw their cells themselves once started, here only
      // the legend of their count levels; until then their spots.
      if (mcRunState_ == -1) {
        DrawPeaks(dc);
      } else {
        DrawColourLegend(dc);
      }
      break;
    case kPlotSpectrum2D:
      DrawSpectrum2D(dc);
      break;
    case kPlotRateDensity:
    case kPlotTrajectoryCounts:
      DrawColourLegend(dc);
      break;
    default:
      DrawCurves(dc);
      break;
  }
  if (mcRunState_ >= 0) DrawRunStatistics(dc);
  DrawContour(dc);
  // The border comes after the content, so that cells or curves reaching the edge do not cover it.
  const ui::Pen oldPen = dc.SelectPen({0, geometry_.pen, ui::PenStyle::kSolid});
  dc.MoveTo({inner_.left, inner_.bottom});
  dc.LineTo({inner_.right, inner_.bottom});
  dc.LineTo({inner_.right, inner_.top});
  dc.LineTo({inner_.left, inner_.top});
  dc.LineTo({inner_.left, inner_.bottom});
  dc.SelectPen(oldPen);
  if (gDataCursorSwitch == 0) DrawReadout(dc);
}

}  // namespace zefa
