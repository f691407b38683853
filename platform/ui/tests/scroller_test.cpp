/*
 * Tests a scroller attached to a window: its position in cells, the page size and pixel origin
 * derived from the cell size, and its link with the scroll bars, the wheel and child windows. The
 * tables state a starting situation and the expected result, and each row gets a fresh window so
 * that nothing carries over. Positions and ranges count cells, while origins and child positions
 * are in pixels.
 */
#include "platform/ui/scroller.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <functional>

#include "platform/ui/tests/recording_window.h"
#include "platform/ui/window.h"

namespace zefa::ui {
namespace {

using testing::RecordingWindow;
using testing::TurnWheel;

// The chart's shape: 200 columns by 130 rows of 10 x 8 pixel cells, pages of
// 20 x 12 cells; a vertical line step of 2 tells the axes apart.
Scroller& ChartScroller(Window& window) {
  Scroller& scroller = window.AttachScroller(10, 8, 200, 130);
  scroller.SetPageSize(20, 12);
  scroller.SetLineSize(1, 2);
  return scroller;
}

// One move from start to end, both in cells; trackMode defaults to true, so only the rows that
// turn it off name it.
struct MoveCase {
  const char* name;
  Point start;
  std::function<void(Scroller&)> move;
  Point end;
  bool trackMode = true;
};

// The range itself is a valid position, so 200 and 130 can be reached: from {190, 125} a step of
// {20, 12} gives 210 and 137, which are cut to {200, 130}.
TEST(ScrollerTest, MovesStayWithinZeroToTheRange) {
  const MoveCase cases[] = {
      {"scroll to a position", {0, 0}, [](Scroller& s) { s.ScrollTo(15, 40); }, {15, 40}},
      {"scroll to beyond both ends", {9, 9}, [](Scroller& s) { s.ScrollTo(-4, 131); }, {0, 130}},
      {"page towards the top edge stops at row 0", {5, 7}, [](Scroller& s) { s.ScrollBy(0, -12); }, {5, 0}},
      {"page past the far corner stops at the range", {190, 125}, [](Scroller& s) { s.ScrollBy(20, 12); }, {200, 130}},
      {"line down", {3, 3}, [](Scroller& s) { s.HScroll(ScrollCode::kLineDown, 0); }, {4, 3}},
      {"line down, vertical line of 2", {3, 3}, [](Scroller& s) { s.VScroll(ScrollCode::kLineDown, 0); }, {3, 5}},
      {"line up at the top", {3, 1}, [](Scroller& s) { s.VScroll(ScrollCode::kLineUp, 0); }, {3, 0}},
      {"page down", {3, 3}, [](Scroller& s) { s.HScroll(ScrollCode::kPageDown, 0); }, {23, 3}},
      {"page up at the top", {3, 7}, [](Scroller& s) { s.VScroll(ScrollCode::kPageUp, 0); }, {3, 0}},
      {"top", {3, 9}, [](Scroller& s) { s.VScroll(ScrollCode::kTop, 0); }, {3, 0}},
      {"bottom", {3, 9}, [](Scroller& s) { s.VScroll(ScrollCode::kBottom, 0); }, {3, 130}},
      {"right end", {3, 9}, [](Scroller& s) { s.HScroll(ScrollCode::kBottom, 0); }, {200, 9}},
      {"thumb let go", {3, 9}, [](Scroller& s) { s.HScroll(ScrollCode::kThumbPosition, 77); }, {77, 9}},
      {"thumb dragged, track mode", {3, 9}, [](Scroller& s) { s.VScroll(ScrollCode::kThumbTrack, 50); }, {3, 50}},
      {"thumb dragged, no track mode",
       {3, 9},
       [](Scroller& s) { s.VScroll(ScrollCode::kThumbTrack, 50); },
       {3, 9},
       false},
      {"thumb let go, no track mode",
       {3, 9},
       [](Scroller& s) { s.VScroll(ScrollCode::kThumbPosition, 50); },
       {3, 50},
       false},
      {"smaller range takes the position back", {150, 100}, [](Scroller& s) { s.SetRange(100, 50); }, {100, 50}},
      {"negative range counts as 0", {150, 100}, [](Scroller& s) { s.SetRange(-5, 50); }, {0, 50}},
  };
  for (const MoveCase& c : cases) {
    Window window;
    Scroller& scroller = ChartScroller(window);
    scroller.SetTrackMode(c.trackMode);
    scroller.ScrollTo(c.start.x, c.start.y);
    c.move(scroller);
    EXPECT_EQ((Point{scroller.XPos(), scroller.YPos()}), c.end) << c.name;
  }
}

struct PageCase {
  Size client;
  Size units;
  Size pages;
};

// A page is the client size divided by the unit, rounded down: 205 / 10 gives 20 and 97 / 8 gives
// 12. The window is resized before the scroller is attached, and no later call sets the page.
TEST(ScrollerTest, PagesFromTheClientSizeAreWholeUnits) {
  const PageCase cases[] = {
      {{205, 97}, {10, 8}, {20, 12}},
      {{9, 7}, {10, 8}, {0, 0}},
      {{250, 395}, {0, 10}, {0, 39}},  // a unit of 0 has no page
  };
  for (const PageCase& c : cases) {
    Window window;
    window.resize(c.client.cx, c.client.cy);
    Scroller& scroller = window.AttachScroller(c.units.cx, c.units.cy, 100, 100);
    EXPECT_EQ((Size{scroller.XPage(), scroller.YPage()}), c.pages) << c.client.cx << "x" << c.client.cy;
  }
}

// 3 * 10 and 4 * 8 give {30, 32}. Turning auto origin off makes the origin zero although the test
// does not reset the position.
TEST(ScrollerTest, OriginIsThePositionInPixelsWithAutoOrigin) {
  Window window;
  Scroller& scroller = ChartScroller(window);
  scroller.ScrollTo(3, 4);
  EXPECT_EQ(scroller.Origin(), (Point{30, 32}));
  scroller.SetAutoOrg(false);
  EXPECT_EQ(scroller.Origin(), (Point{0, 0}));
}

TEST(ScrollerTest, ScrollBarsFollowTheScroller) {
  Window window;
  window.SetScrollBars(true, true);
  Scroller& scroller = ChartScroller(window);
  scroller.ScrollTo(40, 70);
  const QScrollBar* bar = window.ScrollBar(Qt::Vertical);
  EXPECT_FALSE(bar->isHidden());
  // The bar's maximum is the range itself, with no page subtracted, so its last value matches the
  // scroller's last position.
  EXPECT_EQ(bar->maximum(), 130);
  EXPECT_EQ(bar->pageStep(), 12);
  EXPECT_EQ(bar->singleStep(), 2);
  EXPECT_EQ(bar->value(), 70);
  EXPECT_EQ(window.ScrollBar(Qt::Horizontal)->value(), 40);
}

TEST(ScrollerTest, ScrollBarUseMovesTheScroller) {
  RecordingWindow window;
  window.SetScrollBars(false, true);
  Scroller& scroller = ChartScroller(window);
  QScrollBar* bar = window.ScrollBar(Qt::Vertical);

  // A page of 12 from row 0 gives 12, then one line of 2 back gives 10.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(scroller.YPos(), 12);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(scroller.YPos(), 10);

  // Without track mode a dragged thumb moves alone; the view follows where it is let go.
  scroller.SetTrackMode(false);
  bar->setSliderDown(true);
  bar->setSliderPosition(60);
  EXPECT_EQ(scroller.YPos(), 10);
  EXPECT_EQ(bar->sliderPosition(), 60);
  bar->setSliderDown(false);
  EXPECT_EQ(scroller.YPos(), 60);
  EXPECT_EQ(bar->value(), 60);
  // Letting go must reach the window as one thumb-position call carrying 60; a second one would
  // mean that the bar's own update was taken for a new move.
  EXPECT_EQ(window.Count("VScroll " + std::to_string(static_cast<int>(ScrollCode::kThumbPosition)) + " 60"), 1);
}

TEST(ScrollerTest, WheelScrollsByLines) {
  Window window;
  window.SetScrollBars(false, true);
  Scroller& scroller = ChartScroller(window);
  scroller.ScrollTo(0, 50);
  // Each notch moves wheelScrollLines() lines of 2 cells, and a negative turn moves down. With 3
  // lines a notch the positions are 50, 56 and, after two notches up, 44.
  TurnWheel(window, -1);
  EXPECT_EQ(scroller.YPos(), 50 + 2 * QApplication::wheelScrollLines());
  TurnWheel(window, 2);
  EXPECT_EQ(scroller.YPos(), 50 - 2 * QApplication::wheelScrollLines());
}

TEST(ScrollerTest, AutoOriginMovesTheChildWindowsWithTheView) {
  Window window;
  window.SetScrollBars(true, true);
  auto* child = new QWidget(&window);
  child->move(10, 10);
  Scroller& scroller = ChartScroller(window);
  scroller.ScrollTo(2, 3);
  // Position (2, 3) is 20 by 24 pixels, so the child goes from (10, 10) to (-10, -14).
  EXPECT_EQ(child->pos(), QPoint(10 - 20, 10 - 24));
  EXPECT_EQ(window.ScrollBar(Qt::Vertical)->pos().y(), 0);

  scroller.SetAutoOrg(false);
  scroller.ScrollTo(0, 0);
  // With auto origin off the child keeps its place even though the position goes back to 0.
  EXPECT_EQ(child->pos(), QPoint(10 - 20, 10 - 24));
}

}  // namespace
}  // namespace zefa::ui
