/*
 * Checks the navigation map in two layers: the layout, which turns a window size into scales, a
 * grid and button zones, and the TNavigation window, which turns clicks into a selected nucleus
 * and a command for its parent frame. The layout tests need no window. The window tests share the
 * fixture's selected nucleus, a marker nucleus reached through a global pointer, and a frame that
 * records commands, so a click can be judged by both its selection and its command. The timer test
 * covers repainting after the selection changes elsewhere.
 */
#include "views/navigation_map.h"

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "foundation/chart_tables.h"
#include "settings/chart_display_settings.h"
#include "testing/gui_harness.h"
#include "platform/ui/chart_commands.h"
#include "views/tests/chart_fixture.h"

namespace zefa {
namespace {

using testing_fixtures::ChartTest;

TEST(NavigationLayoutTest, DesignSizeHasHalfAndFullScalesAndItsGrid) {
  const NavigationLayout map = MakeNavigationLayout(232, 139);
  EXPECT_EQ(map.xScale, 0.5);
  EXPECT_EQ(map.yScale, 1.0);
  EXPECT_EQ(map.gridWidth, 90);
  EXPECT_EQ(map.gridHeight, 112);
  EXPECT_EQ(map.x0, 72);
  EXPECT_EQ(map.y0, 125);
  EXPECT_EQ(map.f, 45);
  EXPECT_EQ(map.l, 31);
  // The far edges are one less than start plus size: 72 + 90 - 1 = 161 and 14 + 112 - 1 = 125.
  EXPECT_EQ(map.Zone(NavigationZone::kGrid), (ui::Rect{72, 14, 161, 125}));
  EXPECT_EQ(map.Zone(NavigationZone::kProjectile), (ui::Rect{18, 14, 89, 24}));
  EXPECT_EQ(map.Zone(NavigationZone::kFragment), (ui::Rect{22, 29, 86, 39}));
  EXPECT_EQ(map.Zone(NavigationZone::kLeft), (ui::Rect{1, 38, 46, 100}));
  EXPECT_EQ(map.Zone(NavigationZone::kUp), (ui::Rect{71, 0, 161, 31}));
  EXPECT_EQ(map.Zone(NavigationZone::kDownRight), (ui::Rect{187, 108, 232, 139}));
}

TEST(NavigationLayoutTest, XScaleDoublesOnlyWhenTheWholeGridFits) {
  struct Case {
    int width, height;
    double xScale, yScale;
  };
  // Widths 466 and 465 stand on either side of a step: one pixel less and the grid falls from 360
  // columns to 180. The two scales are chosen apart from each other, as 232 x 260 keeps 0.5 across
  // but takes 2 down.
  const Case cases[] = {{466, 139, 2, 1}, {465, 139, 1, 1}, {232, 139, 0.5, 1}, {100, 60, 0.25, 0.25},
                        {232, 260, 0.5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    const NavigationLayout map = MakeNavigationLayout(c.width, c.height);
    EXPECT_EQ(map.xScale, c.xScale);
    EXPECT_EQ(map.yScale, c.yScale);
    EXPECT_EQ(map.gridWidth, static_cast<int>(180 * c.xScale));
  }
}

TEST(NavigationLayoutTest, ZonesAreTestedInOrderAndSendTheirCommands) {
  const NavigationLayout map = MakeNavigationLayout(232, 139);
  struct Case {
    ui::Point point;
    std::optional<NavigationZone> zone;
    int command;
  };
  // Order matters where zones overlap: {80, 18} is inside both the projectile button (18 to 89
  // across) and the grid (from 72), and the button wins. {60, 60} falls in the gap between the
  // left button, which ends at 46, and the grid, so it has no zone and its command is not
  // compared.
  const Case cases[] = {
      {{80, 18}, NavigationZone::kProjectile, kCmRefreshIsoTable},  // also on the grid
      {{30, 33}, NavigationZone::kFragment, kCmRefreshIsoTable},
      {{100, 100}, NavigationZone::kGrid, 221},
      {{5, 69}, NavigationZone::kLeft, 222},
      {{228, 69}, NavigationZone::kRight, 223},
      {{116, 3}, NavigationZone::kUp, 224},
      {{116, 136}, NavigationZone::kDown, 225},
      {{0, 0}, NavigationZone::kUpLeft, 226},
      {{5, 134}, NavigationZone::kDownLeft, 227},
      {{228, 3}, NavigationZone::kUpRight, 228},
      {{228, 136}, NavigationZone::kDownRight, 229},
      {{60, 60}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(map.ZoneAt(c.point), c.zone);
    if (c.zone) {
      EXPECT_EQ(NavigationLayout::Command(*c.zone), c.command);
    }
  }
}

// The main window as the map sees it: it records the commands it receives.
class NavigationFrameStandIn : public ui::Window {
 public:
  NavigationFrameStandIn() {
    // Both handlers append to one list, so a second or unexpected command from a single click
    // would show.
    OnCommand(kCmRefreshIsoTable, [this] { commands.push_back(kCmRefreshIsoTable); });
    OnCommandRange(kCmMapScrollFirst, kCmMapScrollLast, [this](int id) { commands.push_back(id); });
  }
  std::vector<int> commands;
};

class NavigationMapTest : public ChartTest {
 protected:
  NavigationMapTest() {
    FillStates(1, 111, 0, 179);
    // The global points at a member of this fixture, so the destructor clears it before that
    // member is destroyed.
    gNavigationNucleus = &marked_;
    frame_.resize(500, 400);
    frame_.show();
  }
  ~NavigationMapTest() override { gNavigationNucleus = nullptr; }

  Celement marked_;
  NavigationFrameStandIn frame_;
  // Declared after frame_, because members are initialized in this order and the map takes the
  // frame's address.
  TNavigation* map_ = new TNavigation(&frame_);
};

TEST_F(NavigationMapTest, ClicksSelectAndSendTheirCommands) {
  setting_.SetChargeState(0, 48);
  struct Case {
    QPoint point;
    Qt::MouseButton button;
    int Z, N;
    int command;
  };
  // A grid click is converted back through the scales: N = (100 - 72) / 0.5 = 56 and Z = 125 - 100
  // = 25. The last case presses a scroll button, which sends its command but leaves that selection
  // alone.
  const Case cases[] = {
      {{80, 18}, Qt::LeftButton, 20, 28, kCmRefreshIsoTable},  // the projectile, over the grid
      {{30, 33}, Qt::RightButton, 50, 82, kCmRefreshIsoTable},
      {{100, 100}, Qt::LeftButton, 25, 56, 221},
      {{228, 69}, Qt::LeftButton, 25, 56, 223},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x() << "," << c.point.y());
    frame_.commands.clear();
    QTest::mouseClick(map_, c.button, {}, c.point);
    EXPECT_EQ(selected_.GetZ(), c.Z);
    EXPECT_EQ(selected_.GetN(), c.N);
    EXPECT_EQ(frame_.commands, std::vector<int>{c.command});
  }
  // The fragment button copies the setting fragment with its charge states.
  QTest::mouseClick(map_, Qt::LeftButton, {}, {30, 33});
  EXPECT_EQ(selected_.GetChargeState(0), 48);
  frame_.commands.clear();
  QTest::mouseClick(map_, Qt::LeftButton, {}, {60, 60});
  EXPECT_TRUE(frame_.commands.empty());
}

TEST_F(NavigationMapTest, NucleiAreDrawnInTheirBackgroundColourAndTheMarkerClamps) {
  const NavigationLayout& map = map_->Layout();
  // 132Sn at scale 0.5 x 1: column 41, row 50.
  EXPECT_EQ(map_->Map().pixelColor(map.x0 + 41, map.y0 - 50),
            ui::ToQColor(gDecayBackgroundColours[NuclideStateAt(50, 82)]));
  struct Case {
    int Z, N, markZ, markN;
  };
  // The second and third nuclei lie outside the range of the marker, which stops at Z = 111 and N
  // = 169. Only the drawing is clamped: marked_ still receives the real Z.
  const Case cases[] = {{50, 82, 50, 82}, {120, 100, 111, 100}, {60, 200, 60, 169}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Z << "," << c.N);
    selected_.SetZNQ(c.Z, c.N, 0);
    const QImage image = testing_support::Render(*map_);
    // The marker reaches four nuclei to each side. For 132Sn at 0.5 x 1 it spans 111 to 115 across
    // and 71 to 79 down, with the far edges exclusive, so its last black pixel is at 114, 78.
    const int left = static_cast<int>(map.x0 + (c.markN - 4) * map.xScale);
    const int top = static_cast<int>(map.y0 - (c.markZ + 4) * map.yScale);
    const int right = static_cast<int>(map.x0 + (c.markN + 4) * map.xScale);
    const int bottom = static_cast<int>(map.y0 - (c.markZ - 4) * map.yScale);
    EXPECT_EQ(image.pixelColor(left, top), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(right - 1, bottom - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor((left + right) / 2, (top + bottom) / 2), QColor(Qt::white));
    EXPECT_EQ(marked_.GetZ(), c.Z);
  }
}

TEST_F(NavigationMapTest, TimerRepaintsOnlyWhenTheSelectionChanged) {
  // Brings the marker up to date with the selection and lets pending paints finish, so that the
  // counter starts from a quiet window.
  testing_support::Render(*map_);
  QCoreApplication::processEvents();
  int paints = 0;
  struct PaintCounter : QObject {
    int& count;
    explicit PaintCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      // False passes the event on, so the map still paints itself.
      return false;
    }
  } counter(paints);
  map_->installEventFilter(&counter);
  map_->EvTimer(TNavigation::kTimerId);
  QCoreApplication::processEvents();
  EXPECT_EQ(paints, 0);
  selected_.SetZNQ(40, 60, 0);
  map_->EvTimer(TNavigation::kTimerId);
  QCoreApplication::processEvents();
  EXPECT_EQ(paints, 1);
  // Is takes the mass number first, then Z: 40 + 60 = 100.
  EXPECT_TRUE(marked_.Is(100, 40));
  map_->removeEventFilter(&counter);
}

TEST_F(NavigationMapTest, RendersTidily) {
  AllocateChartTables();
  FillChartBand();
  map_->resize(232, 139);
  selected_.SetZNQ(50, 82, 0);
  testing_support::SaveRenderings(*map_, "navigation_map");
  map_->resize(336, 180);
  testing_support::SaveRenderings(*map_, "navigation_map_336");
  SUCCEED();
}

}  // namespace
}  // namespace zefa
