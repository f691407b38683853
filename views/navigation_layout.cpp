/*
 * Derives the scales, grid position and click zones of the navigation map from a width and height.
 * FitScale chooses a scale for each axis separately, the grid is centred, and the arrow zones are
 * sized from the room left around it. Enum order matters twice: ZoneAt returns the first match
 * where zones overlap, and Command computes scroll commands from it.
 */
#include "views/navigation_layout.h"

#include <algorithm>

#include "platform/ui/chart_commands.h"

namespace zefa {

namespace {

// The largest scale of 2, 1, 0.5 ... at which count nuclei fit the space; the grid's pixels go to extent.
double FitScale(int space, int count, int& extent) {
  // For 180 nuclei in 178 pixels, 360 and 180 are too wide and 90 fits, so the scale is 0.5.
  // Without space the extent stays 0 and no grid is drawn.
  double scale = 2;
  extent = 0;
  while (space > 0) {
    extent = static_cast<int>(count * scale);
    if (space >= extent) break;
    scale /= 2;
  }
  return scale;
}

}  // namespace

std::optional<NavigationZone> NavigationLayout::ZoneAt(ui::Point point) const {
  for (int i = 0; i < kNavigationZoneCount; ++i)
    if (zones[i].Contains(point)) return static_cast<NavigationZone>(i);
  return std::nullopt;
}

int NavigationLayout::Command(NavigationZone zone) {
  switch (zone) {
    case NavigationZone::kProjectile:
    case NavigationZone::kFragment: return kCmRefreshIsoTable;
    // The grid gets the first command and the arrows the following ones in enum order.
    default: return kCmMapScrollFirst + static_cast<int>(zone) - static_cast<int>(NavigationZone::kGrid);
  }
}

NavigationLayout MakeNavigationLayout(int w, int h) {
  NavigationLayout map;
  map.width = w;
  map.height = h;
  const int mx = static_cast<int>(w * (26.0 / kNavigationDesignWidth) + 1);
  const int my = static_cast<int>(h * (7.0 / kNavigationDesignHeight) + 1);
  map.xScale = FitScale(w - 2 * mx, kNavigationGridColumns, map.gridWidth);
  map.yScale = FitScale(h - 2 * my, kNavigationGridRows, map.gridHeight);
  const int gw = map.gridWidth;
  const int gh = map.gridHeight;
  map.x0 = (w - gw) / 2 + 1;
  map.y0 = (h + gh) / 2;
  const int f = std::min(w - gw, gw) / 2;
  // At 300 x 200 with a 180 x 112 grid, f is 60 and l is max(42, 51) = 51. The up zone then
  // overlaps the grid, whose top is at 45, but the grid is tested first.
  const int l = static_cast<int>(std::max(0.7 * f, std::min(h - gh, gh) / 2 + 7.0));
  map.f = f;
  map.l = l;
  const int R = static_cast<int>(w * 0.5);
  const int H = h / 2;
  const int dw = kNavigationDesignWidth;
  const int dh = kNavigationDesignHeight;
  // Entries must follow the order of NavigationZone. Multiplying before dividing keeps the integer
  // fractions from becoming zero.
  map.zones = {{
      {18 * w / dw, 14 * h / dh, 89 * w / dw, 24 * h / dh},  // projectile button
      {22 * w / dw, 29 * h / dh, 86 * w / dw, 39 * h / dh},  // fragment button
      {map.x0, map.y0 - gh + 1, map.x0 + gw - 1, map.y0},    // grid
      {1, H - l, 1 + f, H + l},                              // left
      {w - f, H - l, w, H + l},                              // right
      {R - f, 0, R + f, l},                                  // up
      {R - f, h - l, R + f, h},                              // down
      {0, 0, 1, 1},                                          // up-left: the corner holds the buttons
      {1, h - l, 1 + f, h},                                  // down-left
      {w - f, 0, w, l},                                      // up-right
      {w - f, h - l, w, h},                                  // down-right
  }};
  return map;
}

}  // namespace zefa
