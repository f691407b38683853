/*
 * Puts a window through paint, mouse, key, timer and resize events and compares the text log its
 * handlers leave with the expected calls. Tests that depend on the window system or on timers wait
 * for a condition or a set time, while others send events directly and read the log at once. The
 * log grows over the life of a window, so some tests clear it or look only at its last entry.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "platform/ui/scroller.h"
#include "platform/ui/tests/recording_window.h"
#include "platform/ui/wait.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::RecordingWindow;
using testing_support::Render;

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Waits on what the program does, not on the machine's speed: only a hang takes this long.
constexpr int kHangMs = 60000;

Colour PixelAt(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// Position (3, 4) with cells of 10 x 8 moves the origin by (30, 32), so the 100 x 80 client shows
// the area (30,32,130,112). The cell painted at (30, 32) therefore lands on image pixel (0, 0),
// and (10, 8) is the first pixel diagonally past it.
TEST(WindowTest, ScrollerOffsetsThePaintAndItsArea) {
  RecordingWindow window;
  window.resize(100, 80);
  window.SetBkgndColour(kBlue);
  window.AttachScroller(10, 8, 50, 50).ScrollTo(3, 4);
  window.onPaint = [](DC& dc) { dc.FillRect({30, 32, 40, 40}, kRed); };  // the cell at position (3, 4)
  const QImage image = Render(window);
  EXPECT_EQ(window.log.back(), "Paint 1 (30,32,130,112)");
  EXPECT_EQ(PixelAt(image, 0, 0), kRed);
  EXPECT_EQ(PixelAt(image, 9, 7), kRed);
  EXPECT_EQ(PixelAt(image, 10, 8), kBlue);  // erased
}

TEST(WindowTest, AnyErasingRequestErasesTheNextPaint) {
  RecordingWindow window;
  window.resize(100, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kHangMs));
  // Clears the log before the requests so that the entry returned belongs to a paint that came
  // after them.
  auto paintAfter = [&](const std::function<void()>& requests) {
    window.log.clear();
    requests();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Logged("Paint"); }, kHangMs));
    return window.log.back();
  };
  EXPECT_EQ(paintAfter([&] { window.InvalidateRect({10, 10, 20, 20}, false); }), "Paint 0 (10,10,20,20)");
  EXPECT_EQ(paintAfter([&] { window.Invalidate(false); }), "Paint 0 (0,0,100,80)");
  // The second request does not ask for erasing, but must not cancel the first: the paint still
  // carries the flag 1.
  EXPECT_EQ(paintAfter([&] {
              window.Invalidate(true);
              window.Invalidate(false);
            }),
            "Paint 1 (0,0,100,80)");
}

struct ClickCase {
  Qt::MouseButton button;
  Qt::KeyboardModifiers modifiers;
  QPoint point;
  std::vector<std::string> calls;
};

// The expected flags add up: 1 for the left button, 2 for the right, 4 for Shift and 8 for
// Control, so Control with the right button gives 10. On release the button is no longer held and
// only the modifier stays, 8. The middle button calls no handler.
TEST(WindowTest, MouseHandlersGetTheClientPointAndTheFlags) {
  const ClickCase cases[] = {
      {Qt::LeftButton, Qt::NoModifier, {12, 34}, {"LButtonDown 1 (12,34)", "LButtonUp 0 (12,34)"}},
      {Qt::LeftButton, Qt::ShiftModifier, {0, 1}, {"LButtonDown 5 (0,1)", "LButtonUp 4 (0,1)"}},
      {Qt::RightButton, Qt::ControlModifier, {79, 59}, {"RButtonDown 10 (79,59)", "RButtonUp 8 (79,59)"}},
      {Qt::MiddleButton, Qt::NoModifier, {5, 6}, {}},
  };
  for (const ClickCase& c : cases) {
    RecordingWindow window;
    window.resize(80, 60);
    QTest::mouseClick(&window, c.button, c.modifiers, c.point);
    EXPECT_EQ(window.log, c.calls) << "button " << c.button << " at " << c.point.x() << "," << c.point.y();
  }
}

TEST(WindowTest, DoubleClickAndHoverReachTheirHandlers) {
  RecordingWindow window;
  window.resize(80, 60);
  // QTest::mouseDClick sends plain presses and releases as well, so only the double-click entry is
  // counted.
  QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, {7, 8});
  EXPECT_EQ(window.Count("LButtonDblClk 1 (7,8)"), 1);

  // A move with no button held arrives too: the window tracks the pointer.
  window.log.clear();
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), window.mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &move);
  EXPECT_EQ(window.log, std::vector<std::string>{"MouseMove 0 (20,30)"});
}

// Records the keys that reach it from its child windows.
class KeyParent : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(WindowTest, KeyNotHandledGoesOnToTheParent) {
  KeyParent parent;
  auto* window = new RecordingWindow(&parent);
  // PageDown counts as handled and stops at the window; F1 does not, so both the window and the
  // parent see it.
  window->handledKeys = {Qt::Key_PageDown};
  QTest::keyClick(window, Qt::Key_PageDown);
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_EQ(window->log, (std::vector<std::string>{"KeyDown " + std::to_string(Qt::Key_PageDown),
                                                   "KeyDown " + std::to_string(Qt::Key_F1)}));
  EXPECT_EQ(parent.keys, std::vector<int>{Qt::Key_F1});
}

TEST(WindowTest, SizeHandlerGetsTheClientAreaWithoutTheScrollBars) {
  RecordingWindow window;
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  window.SetScrollBars(true, true);
  window.AttachScroller(10, 10, 50, 40);
  window.resize(300, 200);
  window.show();
  // Each bar takes its thickness off one side, the vertical one off the width and the horizontal
  // one off the height.
  EXPECT_EQ(window.log.back(), "Size " + std::to_string(300 - bar) + "x" + std::to_string(200 - bar));
  EXPECT_EQ(window.ClientRect(), (Rect{0, 0, 300 - bar, 200 - bar}));

  // No horizontal range: the bar goes and the client area grows by its height.
  window.GetScroller()->SetRange(0, 40);
  EXPECT_TRUE(window.ScrollBar(Qt::Horizontal)->isHidden());
  EXPECT_EQ(window.log.back(), "Size " + std::to_string(300 - bar) + "x200");
  // With the lower bar gone, the vertical one runs the full height of 200.
  EXPECT_EQ(window.ScrollBar(Qt::Vertical)->geometry(), QRect(300 - bar, 0, bar, 200));
}

TEST(WindowTest, TimersFireByIdUntilKilled) {
  RecordingWindow window;
  window.SetTimer(7, 1);
  window.SetTimer(9, 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Count("Timer 7") > 0 && window.Count("Timer 9") > 0; }, kHangMs));

  window.KillTimer(7);
  // Counted after KillTimer, so a late Timer 7 entry would show. Timer 9 must go on, which proves
  // that the wait did let timers run.
  const int sevens = window.Count("Timer 7");
  const int nines = window.Count("Timer 9");
  Wait(20);
  EXPECT_EQ(window.Count("Timer 7"), sevens);
  EXPECT_GT(window.Count("Timer 9"), nines);
}

// A wait that blocked the thread would last long enough but leave the timer's count at 0.
TEST(WindowTest, WaitLastsItsTimeWhileTimersFire) {
  RecordingWindow window;
  window.SetTimer(1, 1);
  QElapsedTimer clock;
  clock.start();
  Wait(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_GT(window.Count("Timer 1"), 0);
}

}  // namespace
}  // namespace zefa::ui
