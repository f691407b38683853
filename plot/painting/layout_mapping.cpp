/*
 * Keeps y upward by pairing a fixed logical window extent with a negative viewport height, as
 * device y grows downward. MapPlotSpace reads the mapping in force, so a frame in layout units
 * needs MapLayoutSpace first.
 */
#include "plot/painting/layout_mapping.h"

#include "plot/plot_geometry.h"

namespace zefa {

void MapLayoutSpace(ui::DC& dc, const ui::Rect& client) {
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  dc.SetWindowOrg({0, 0});
  dc.SetWindowExt({kLayoutSpace, kLayoutSpace});
  dc.SetViewportOrg({client.left, client.bottom});
  // An 800 by 600 client gives (800, -600), so y = 500 lands 300 pixels above its bottom. Empty
  // sides become 1 or -1, never a zero extent.
  dc.SetViewportExt({client.Width() > 0 ? client.Width() : 1, client.Height() > 0 ? -client.Height() : -1});
}

void MapPlotSpace(ui::DC& dc, const PlotRect& frame) {
  // Both corners must be converted before the setters below change what the frame's units mean.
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

MappingKeeper::MappingKeeper(ui::DC& dc)
    : dc_(dc),
      mode_(dc.GetMapMode()),
      windowOrg_(dc.GetWindowOrg()),
      windowExt_(dc.GetWindowExt()),
      viewportOrg_(dc.GetViewportOrg()),
      viewportExt_(dc.GetViewportExt()) {}

MappingKeeper::~MappingKeeper() {
  dc_.SetMapMode(mode_);
  dc_.SetWindowOrg(windowOrg_);
  dc_.SetViewportOrg(viewportOrg_);
  dc_.SetWindowExt(windowExt_);
  dc_.SetViewportExt(viewportExt_);
}

}  // namespace zefa
