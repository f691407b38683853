#pragma once
// The geometry of the navigation map at a size: the scales of its nucleus
// grid (N 0..179, Z 0..111), the grid's place and the click zones of its
// buttons and arrows, all as fractions of the design size 232 x 139.

#include <array>
#include <optional>

#include "platform/ui/geometry.h"

namespace zefa {

inline constexpr int kNavigationDesignWidth = 232;
inline constexpr int kNavigationDesignHeight = 139;
// Nuclei the grid shows: N 0..179, Z 0..111.
inline constexpr int kNavigationGridColumns = 180;
inline constexpr int kNavigationGridRows = 112;

// The zones in the order a click tests them.
enum class NavigationZone : int {
  kProjectile,
  kFragment,
  kGrid,
  kLeft,
  kRight,
  kUp,
  kDown,
  kUpLeft,
  kDownLeft,
  kUpRight,
  kDownRight,
};
inline constexpr int kNavigationZoneCount = 11;

struct NavigationLayout {
  int width = 0;
  int height = 0;
  double xScale = 2;  // pixels per nucleus: 2, 1, 0.5, 0.25 ...
  double yScale = 2;
  int gridWidth = 0;  // 0 when there is no room
  int gridHeight = 0;
  int x0 = 0;         // the grid's bottom-left pixel
  int y0 = 0;
  int f = 0;          // half width of the side arrows' zones
  int l = 0;          // half height of the side arrows' zones
  std::array<ui::Rect, kNavigationZoneCount> zones{};

  const ui::Rect& Zone(NavigationZone zone) const { return zones[static_cast<int>(zone)]; }
  // The first zone holding the point; none outside every zone.
  std::optional<NavigationZone> ZoneAt(ui::Point point) const;
  // The command a click on the zone sends to the main window.
  static int Command(NavigationZone zone);
};

NavigationLayout MakeNavigationLayout(int width, int height);

}  // namespace zefa
