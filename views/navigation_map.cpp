/*
 * Shows the nuclide chart as a small map with a marker on the selected nucleus, and turns clicks
 * into commands for the parent window. BuildMap renders the chart into map_ for a given size, and
 * Paint draws that image and the marker over it. Painting and hit testing share layout_, so they
 * agree on positions. The selection lives in gSelectedNucleus; gNavigationNucleus holds the
 * nucleus last painted, which the timer compares with it.
 */
#include "views/navigation_map.h"

#include <QPainter>
#include <algorithm>

#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/markup_text.h"
#include "foundation/projectile.h"
#include "platform/ui/cursor.h"
#include "platform/ui/resource_images.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr int kBackgroundImage = 12103;
constexpr int kButtonCursor = 13200;
constexpr int kMapCursor = 13201;
// Largest Z and N the marker goes to.
constexpr int kMarkerMaxZ = 111;
// With the half size of 4 the marker ends at N 173, still within the grid's 179.
constexpr int kMarkerMaxN = 169;
constexpr int kMarkerHalfSize = 4;  // in nuclei

// Charge is not compared, so a change of charge alone causes no repaint. Without a
// gNavigationNucleus the answer is false and each timer tick repaints while a nucleus is selected.
bool SameAsMarked(const Celement& nucleus) {
  return gNavigationNucleus != nullptr && nucleus.GetZ() == gNavigationNucleus->GetZ() &&
         nucleus.GetA() == gNavigationNucleus->GetA();
}

QCursor ResourceCursor(int id, ui::Point hotSpot) { return ui::MakeCursor(ui::ResourceImage(id), hotSpot); }

}  // namespace

TNavigation::TNavigation(QWidget* parent)
    : Window(parent), buttonCursor_(ResourceCursor(kButtonCursor, {5, 1})),
      mapCursor_(ResourceCursor(kMapCursor, {15, 15})) {
  // The size is set before BuildMap reads it below.
  setGeometry(400, 300, kNavigationDesignWidth, kNavigationDesignHeight);
  if (gNavigationNucleus != nullptr && gSelectedNucleus != nullptr) *gNavigationNucleus = *gSelectedNucleus;
  SetTimer(kTimerId, kTimerMs);
  BuildMap({width(), height()});
}

TNavigation::~TNavigation() { KillTimer(kTimerId); }

void TNavigation::EvSize(ui::Size client) { BuildMap(client); }

void TNavigation::BuildMap(ui::Size size) {
  // An empty size keeps the previous image and layout.
  if (size.cx <= 0 || size.cy <= 0) return;
  layout_ = MakeNavigationLayout(size.cx, size.cy);
  map_ = QImage(size.cx, size.cy, QImage::Format_RGB32);
  {
    // The inner scope ends the painter before pixels are written straight into map_.
    QPainter painter(&map_);
    painter.drawImage(map_.rect(), ui::ResourceImage(kBackgroundImage, map_.size()));
  }
  const NavigationLayout& map = layout_;
  for (int a = 0; a < map.gridWidth; ++a) {
    // At scale 2 pixels 20 and 21 both show N 10; at scale 0.5 pixel 10 shows N 20 and odd N are
    // skipped.
    const int N = static_cast<int>(a / map.xScale);
    for (int i = 0; i < map.gridHeight; ++i) {
      // Rows that fall on Z 0 are looked up as Z 1. States below 1 leave the background image
      // visible.
      const int state = NuclideStateAt(std::max(1, static_cast<int>(i / map.yScale)), N);
      if (state >= 1) map_.setPixelColor(map.x0 + a, map.y0 - i, ui::ToQColor(gDecayBackgroundColours[state]));
    }
  }
  Invalidate(true);
}

void TNavigation::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (!map_.isNull()) dc.StretchImage(map_, {0, 0, map_.width(), map_.height()});
  if (gSelectedNucleus == nullptr) return;
  const NavigationLayout& map = layout_;
  const int Z = std::min(gSelectedNucleus->GetZ(), kMarkerMaxZ);
  const int N = std::min(gSelectedNucleus->GetN(), kMarkerMaxN);
  // Z grows upwards while y grows downwards, so the top edge uses Z plus the half size. With x0 =
  // 61, y0 = 156, scales of 1, N 20 and Z 10, the marker spans x 77 to 85 and y 142 to 150.
  const ui::Rect marker = {static_cast<int>(map.x0 + (N - kMarkerHalfSize) * map.xScale),
                           static_cast<int>(map.y0 - (Z + kMarkerHalfSize) * map.yScale),
                           static_cast<int>(map.x0 + (N + kMarkerHalfSize) * map.xScale),
                           static_cast<int>(map.y0 - (Z - kMarkerHalfSize) * map.yScale)};
  DrawFilledRectangle(dc, marker, ui::Rgb(255, 255, 255), ui::Rgb(0, 0, 0));
  // Remembers what was drawn, so that the timer stays quiet until the selection changes again.
  if (gNavigationNucleus != nullptr) *gNavigationNucleus = *gSelectedNucleus;
}

void TNavigation::EvTimer(int id) {
  // Polling catches changes made to the selection outside this window.
  if (id == kTimerId && gSelectedNucleus != nullptr && !SameAsMarked(*gSelectedNucleus)) Invalidate(true);
}

void TNavigation::EvLButtonDown(unsigned, ui::Point point) { Click(point); }

void TNavigation::EvRButtonDown(unsigned, ui::Point point) { Click(point); }

void TNavigation::EvMouseMove(unsigned, ui::Point point) {
  const std::optional<NavigationZone> zone = layout_.ZoneAt(point);
  // A point outside the zones counts as the map, not as a button.
  const bool button = zone && *zone != NavigationZone::kGrid;
  setCursor(button ? buttonCursor_ : mapCursor_);
}

void TNavigation::Click(ui::Point point) {
  const std::optional<NavigationZone> zone = layout_.ZoneAt(point);
  if (!zone) return;
  if (gSelectedNucleus != nullptr) {
    const NavigationLayout& map = layout_;
    switch (*zone) {
      case NavigationZone::kProjectile:
        if (gProjectile != nullptr) gSelectedNucleus->SetNucleus(*gProjectile);
        break;
      case NavigationZone::kFragment:
        if (gSettingNucleus != nullptr) gSelectedNucleus->Assign(*gSettingNucleus);
        break;
      case NavigationZone::kGrid:
        // Inverts the mapping of BuildMap: with the same origin and scales of 1, a click at (81,
        // 146) selects N 20 and Z 10.
        gSelectedNucleus->SetZNQ(static_cast<int>((map.y0 - point.y) / map.yScale),
                                 static_cast<int>((point.x - map.x0) / map.xScale), 0);
        break;
      // Arrows leave the nucleus alone; their effect lies in the command sent below.
      default: break;
    }
  }
  Invalidate(true);
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  parent->activateWindow();
  // Sent after the selection is updated, so the receiver finds the new nucleus. The command also
  // goes out when no nucleus is selected.
  ui::Send(dynamic_cast<ui::CommandTarget*>(parent), NavigationLayout::Command(*zone));
}

}  // namespace zefa
