/*
 * Drives RunPickLoop with simulated clicks, wheel turns, timers and quits, and checks which result
 * ends it and which windows still get their input. Pick() queues the user's actions before it
 * enters the blocking loop, so they run from inside it. The windows log the handlers that reach
 * them, so a missing entry shows that the loop kept a click for itself.
 */
#include "platform/ui/pick_loop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "platform/ui/scroller.h"
#include "platform/ui/tests/recording_window.h"

namespace zefa::ui {
namespace {

using testing::RecordingWindow;
using testing::TurnWheel;

// A frame with a chart whose cells left of x = 50 hold nothing, a navigation
// map above it and a scrollable panel beside it.
class PickLoopTest : public ::testing::Test {
 protected:
  PickLoopTest() {
    frame_.resize(400, 300);
    chart_->setGeometry(0, 60, 300, 240);
    chart_->SetScrollBars(true, true);
    chart_->AttachScroller(10, 10, 200, 130);
    navigation_->setGeometry(0, 0, 232, 60);
    panel_->setGeometry(300, 0, 100, 300);
    panel_->SetScrollBars(false, true);
    panel_->AttachScroller(0, 10, 0, 50);
    frame_.show();
  }

  // Runs the pick loop; the user acts once it runs. A user who never ends the
  // pick is stopped by a right click after a while, and the test fails.
  int Pick(const std::function<void()>& user) {
    QTimer::singleShot(0, user);
    // Being local, this timer dies when Pick returns and cannot fire into a later pick of the same
    // test.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [this] {
      ADD_FAILURE() << "the pick did not end";
      QTest::mouseClick(&frame_, Qt::RightButton);
    });
    stuck.start(60000);  // a hang, never a slow machine
    return RunPickLoop(*chart_, navigation_, [this](Point p) {
      // Refused points are logged too: (10, 40) is stored and answered false, so the loop goes on,
      // while (60, 45) is stored and ends it.
      picks_.push_back(p);
      return p.x >= 50;
    });
  }

  static void LeftClick(QWidget* widget, QPoint point) { QTest::mouseClick(widget, Qt::LeftButton, {}, point); }
  static void RightClick(QWidget* widget) { QTest::mouseClick(widget, Qt::RightButton); }

  // Declared first because the windows below are created as its children. It deletes those still
  // alive when the fixture goes, so a test may delete one earlier without a double delete.
  QWidget frame_;
  RecordingWindow* chart_ = new RecordingWindow(&frame_);
  RecordingWindow* navigation_ = new RecordingWindow(&frame_);
  RecordingWindow* panel_ = new RecordingWindow(&frame_);
  std::vector<Point> picks_;
};

TEST_F(PickLoopTest, LeftClickOnACellThatHoldsANucleusPicksIt) {
  Qt::CursorShape shapeWhilePicking = Qt::ArrowCursor;
  const int result = Pick([&] {
    // Read while the loop runs, since the picking cursor must be gone again once Pick returns.
    shapeWhilePicking = chart_->cursor().shape();
    LeftClick(chart_, {120, 40});
  });
  EXPECT_EQ(result, kPicked);
  EXPECT_EQ(picks_, (std::vector<Point>{{120, 40}}));
  EXPECT_FALSE(chart_->Logged("LButtonDown"));  // the pick takes the click
  EXPECT_EQ(shapeWhilePicking, Qt::BitmapCursor);
  // Qt clears this attribute on unsetCursor, so the chart must be back to inheriting its cursor,
  // not merely have been given an arrow.
  EXPECT_FALSE(chart_->testAttribute(Qt::WA_SetCursor));
}

TEST_F(PickLoopTest, ClickOnAnEmptyCellKeepsPicking) {
  const int result = Pick([&] {
    LeftClick(chart_, {10, 40});
    LeftClick(chart_, {60, 45});
  });
  EXPECT_EQ(result, kPicked);
  EXPECT_EQ(picks_, (std::vector<Point>{{10, 40}, {60, 45}}));
}

TEST_F(PickLoopTest, RightClickOnAnyWindowCancelsAndIsConsumed) {
  // The picks run one after another on the same windows, so a cancelled pick must also leave the
  // next one able to start.
  for (RecordingWindow* window : {chart_, navigation_, panel_}) {
    EXPECT_EQ(Pick([&] { RightClick(window); }), kPickCancelled);
    EXPECT_FALSE(window->Logged("RButtonDown")) << window->geometry().x();
  }
  EXPECT_TRUE(picks_.empty());
}

TEST_F(PickLoopTest, NavigationClicksAreDeliveredAndOtherLeftClicksDropped) {
  const int result = Pick([&] {
    LeftClick(navigation_, {5, 6});
    LeftClick(panel_, {7, 8});
    // Neither left click above may end the pick, so the user needs this one to get out.
    RightClick(&frame_);
  });
  EXPECT_EQ(result, kPickCancelled);
  EXPECT_EQ(navigation_->Count("LButtonDown 1 (5,6)"), 1);
  EXPECT_FALSE(panel_->Logged("LButtonDown"));
  EXPECT_TRUE(picks_.empty());
}

TEST_F(PickLoopTest, DestroyingAWindowEndsThePick) {
  EXPECT_EQ(Pick([&] { delete panel_; }), kPickWindowGone);
  // The panel is already gone when this second pick starts. Both pointers dangle from here on and
  // must not be used again in this test.
  EXPECT_EQ(Pick([&] { delete chart_; }), kPickWindowGone);
}

TEST_F(PickLoopTest, ToolTipsComeAndGoWithoutEndingThePick) {
  const int result = Pick([&] {
    // A top-level window is created and destroyed while picking. The cancelled result shows that
    // the right click ended the pick and not the loss of this window.
    delete new QWidget(nullptr, Qt::ToolTip);
    RightClick(chart_);
  });
  EXPECT_EQ(result, kPickCancelled);
}

TEST_F(PickLoopTest, ScrollOfAnotherWindowIsDeliveredThenEndsThePick) {
  EXPECT_EQ(Pick([&] { TurnWheel(*panel_, -1); }), kPickWindowGone);
  EXPECT_GT(panel_->GetScroller()->YPos(), 0);

  // Back to the top, so that the last check can only be met by the click on the bar.
  panel_->GetScroller()->ScrollTo(0, 0);
  QScrollBar* bar = panel_->ScrollBar(Qt::Vertical);
  EXPECT_EQ(Pick([&] { LeftClick(bar, {bar->width() / 2, bar->height() * 3 / 4}); }), kPickWindowGone);
  EXPECT_GT(panel_->GetScroller()->YPos(), 0);
}

TEST_F(PickLoopTest, ScrollOfTheTargetKeepsPicking) {
  const int result = Pick([&] {
    TurnWheel(*chart_, -1);
    QScrollBar* bar = chart_->ScrollBar(Qt::Horizontal);
    LeftClick(bar, {bar->width() * 3 / 4, bar->height() / 2});
    // Reached only if neither scroll ended the pick; otherwise the result would be kPickWindowGone
    // and not kPicked.
    LeftClick(chart_, {70, 80});
  });
  EXPECT_EQ(result, kPicked);
  EXPECT_GT(chart_->GetScroller()->YPos(), 0);
  EXPECT_GT(chart_->GetScroller()->XPos(), 0);
}

TEST_F(PickLoopTest, WindowsPaintWhilePicking) {
  const int result = Pick([&] {
    // The click comes from inside the paint handler, so the pick ends in time only if the loop
    // lets paint events through.
    navigation_->onPaint = [&](DC&) { RightClick(chart_); };
    navigation_->Invalidate();
  });
  EXPECT_EQ(result, kPickCancelled);
  EXPECT_TRUE(navigation_->Logged("Paint"));
}

TEST_F(PickLoopTest, TimersRunWhilePicking) {
  navigation_->onTimer = [&](int) {
    // Stopped at its first tick, so that exactly one entry is logged.
    navigation_->KillTimer(3);
    RightClick(chart_);
  };
  navigation_->SetTimer(3, 1);
  // The user does nothing here: the timer set before the loop has to end it.
  EXPECT_EQ(Pick([] {}), kPickCancelled);
  EXPECT_EQ(navigation_->Count("Timer 3"), 1);
}

TEST_F(PickLoopTest, QuittingTheApplicationEndsThePick) {
  const std::function<void()> quits[] = {[] { QCoreApplication::quit(); }, [] { QCoreApplication::exit(3); }};
  for (const auto& quit : quits) {
    int result = 99;
    // The pick runs inside the application's own loop, as in the program.
    QTimer::singleShot(0, [&] { result = Pick(quit); });
    // exec() returns only when the outer loop ends as well, so one quit has to stop both the pick
    // and the loop around it.
    QCoreApplication::exec();
    EXPECT_EQ(result, kPickQuit);
  }
}

}  // namespace
}  // namespace zefa::ui
