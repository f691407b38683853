// TMyPlot::Paint: the plot space over the frame, the derived sizes, a pending
// zoom, the frame, the mode's content and the border of the inner area.
#include "platform/ui/dc.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

// Saves the DC's mapping and restores it at the end of the paint.
class MappingKeeper {
 public:
  explicit MappingKeeper(ui::DC& dc)
      : dc_(dc),
        mode_(dc.GetMapMode()),
        windowOrg_(dc.GetWindowOrg()),
        windowExt_(dc.GetWindowExt()),
        viewportOrg_(dc.GetViewportOrg()),
        viewportExt_(dc.GetViewportExt()) {}
  ~MappingKeeper() {
    dc_.SetMapMode(mode_);
    dc_.SetWindowOrg(windowOrg_);
    dc_.SetViewportOrg(viewportOrg_);
    dc_.SetWindowExt(windowExt_);
    dc_.SetViewportExt(viewportExt_);
  }
  MappingKeeper(const MappingKeeper&) = delete;
  MappingKeeper& operator=(const MappingKeeper&) = delete;

 private:
  ui::DC& dc_;
  ui::MapMode mode_;
  ui::Point windowOrg_;
  ui::Size windowExt_;
  ui::Point viewportOrg_;
  ui::Size viewportExt_;
};

// Maps the plot space (0..10000 both ways, y up) onto the device rectangle of
// the frame, given in the DC's present logical units.
void MapPlotSpace(ui::DC& dc, const PlotRect& frame) {
  const ui::Point bottomLeft = dc.LPtoDP(ui::Point{frame.left, frame.bottom});
  const ui::Point topRight = dc.LPtoDP(ui::Point{frame.right, frame.top});
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  dc.SetWindowOrg({0, 0});
  dc.SetViewportOrg(bottomLeft);
  dc.SetWindowExt({kPlotSpace, kPlotSpace});
  int width = topRight.x - bottomLeft.x;
  int height = topRight.y - bottomLeft.y;
  if (width == 0) width = 1;
  if (height == 0) height = -1;
  dc.SetViewportExt({width, height});
}

}  // namespace

void TMyPlot::PaintContourOverlay(ui::DC& dc) {
  if (!visible_ || !contour_) return;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, frame_);
  DrawContourOutline(dc);
}

void TMyPlot::Paint(ui::DC& dc, int textSize, int lineGap, bool plotsOnly, bool small) {
  if (!visible_) return;
  if (PlotPrinting()) plotsOnly = false;
  MappingKeeper keeper(dc);
  MapPlotSpace(dc, frame_);

  geometry_ = ComputePlotGeometry(frame_, textSize, lineGap, small);
  const ui::FontSpec oldFont = dc.SelectFont(PlotFont(*this, 1));
  const int aveCharWidth = dc.GetTextMetrics().aveCharWidth;
  dc.SelectFont(oldFont);
  inner_ = InnerArea(geometry_, aveCharWidth);

  if (zoomPending_ && mcRunState_ != 0 && mcRunState_ != 2) {
    const ui::Rect logical = dc.DPtoLP(ui::Rect{innerDevice_.left, innerDevice_.top, innerDevice_.right,
                                                innerDevice_.bottom});
    ApplyZoom({logical.left, logical.top, logical.right, logical.bottom});
  }
  if (plotsOnly) {
    if (gDataCursorSwitch == 0) DrawReadout(dc);
    return;
  }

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
      // Monte Carlo runs draw themselves once started; until then their spots.
      if (mcRunState_ == -1) DrawPeaks(dc);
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
  DrawContour(dc);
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
