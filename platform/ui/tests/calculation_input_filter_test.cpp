/*
 * Checks what user input, timers and commands may do while a calculation runs. The window tests
 * send clicks and keys to two buttons under a CalculationScope, a CalculationHold, bare polls or a
 * batch run, then compare the click counts and the answers of PollEscape. The last two tests do
 * the same for commands sent and posted to CommandTarget objects. Several tests change
 * program-wide state, such as the user channel, gRunMode or the command rule, and have to put it
 * back for the tests that follow.
 */
#include "platform/ui/calculation_input_filter.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "foundation/calculation_hold.h"
#include "foundation/escape_poll.h"
#include "platform/ui/command_target.h"
#include "platform/ui/qt_user_channel.h"
#include "platform/ui/wait.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

// A window with a command button and a stop button, like a main window and a plot window.
class CalculationWindowTest : public ::testing::Test {
 protected:
  CalculationWindowTest() {
    auto* layout = new QVBoxLayout(&window_);
    command_ = new QPushButton("Calculate", &window_);
    stop_ = new QPushButton("Stop", &window_);
    layout->addWidget(command_);
    layout->addWidget(stop_);
    QObject::connect(command_, &QPushButton::clicked, [this] { ++commands_; });
    QObject::connect(stop_, &QPushButton::clicked, [this] { ++stops_; });
    window_.show();
  }
  // The run mode is cleared before the loop runs, because a batch run keeps holding input even
  // when the loop waits; in the other order the hold would reach the next test.
  ~CalculationWindowTest() override {
    gRunMode = 0;
    EndPollsAtTheNextWait();
  }

  // Runs an event loop until it would wait for input.
  static void EndPollsAtTheNextWait() {
    // The dispatcher emits aboutToBlock when it has no more events to handle, so the loop handles
    // what is pending and then quits instead of sleeping.
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, &QEventLoop::quit);
    loop.exec();
  }

  QWidget window_;
  QPushButton* command_;
  QPushButton* stop_;
  // Clicks that got through to each button; a held click leaves its count unchanged.
  int commands_ = 0;
  int stops_ = 0;
};

TEST_F(CalculationWindowTest, EscapeDuringAScopeAnswersThePollOnce) {
  auto previous = InstallUserChannel(std::make_unique<QtUserChannel>());
  {
    CalculationScope scope;
    EXPECT_FALSE(EscapePressed());
    QTest::keyClick(command_, Qt::Key_Escape);
    EXPECT_TRUE(EscapePressed());
    // The first answer used up the Escape, so one key press cannot cancel twice.
    EXPECT_FALSE(EscapePressed());
  }
  InstallUserChannel(std::move(previous));
}

TEST_F(CalculationWindowTest, ClicksDuringAScopeRunNoCommandExceptOnUsableWidgets) {
  // A click before the scope shows that the button works, so a count that stays at 1 later is due
  // to the hold.
  QTest::mouseClick(command_, Qt::LeftButton);
  ASSERT_EQ(commands_, 1);
  KeepUsableDuringCalculations(*stop_);
  {
    CalculationScope scope;
    QTest::mouseClick(command_, Qt::LeftButton);
    // Space would press a button that receives it, so the keyboard path is tested as well as the
    // mouse.
    QTest::keyClick(command_, Qt::Key_Space);
    QTest::mouseClick(stop_, Qt::LeftButton);
    EXPECT_FALSE(PollEscape());
    QTest::keyClick(stop_, Qt::Key_Escape);
    EXPECT_FALSE(PollEscape());  // the stop button's own Escape
  }
  // Still 1 after the scope has ended: neither the click nor the Space reached the command button,
  // while the stop button got its click.
  EXPECT_EQ(commands_, 1);
  EXPECT_EQ(stops_, 1);
  QTest::mouseClick(command_, Qt::LeftButton);
  EXPECT_EQ(commands_, 2);
}

TEST_F(CalculationWindowTest, AnEscapePassedByAUsableWidgetAnswersThePollOnlyDuringACalculation) {
  EXPECT_FALSE(CalculationRunning());
  EXPECT_FALSE(PassEscapeToCalculation());
  {
    CalculationScope scope;
    EXPECT_TRUE(CalculationRunning());
    EXPECT_TRUE(PassEscapeToCalculation());
    EXPECT_TRUE(PollEscape());
    EXPECT_FALSE(PollEscape());
  }
  EXPECT_FALSE(PollEscape());  // a poll of its own, with nothing passed
  // The poll just made, outside any scope, holds input by itself until the event loop waits, so
  // the loop has to run before the state reads as not running.
  EndPollsAtTheNextWait();
  EXPECT_FALSE(CalculationRunning());
}

TEST_F(CalculationWindowTest, TheUserCannotCloseAWindowDuringAScope) {
  CalculationScope scope;
  QCloseEvent close;  // as the window system sends it
  // The spontaneous mark tells a close by the user from one by the program, which is the
  // difference this test is about.
  QSpontaneKeyEvent::setSpontaneous(&close);
  // Calling notify directly keeps the mark, which sendEvent would clear. The event starts out
  // accepted, so a false below means that it was turned down.
  QApplication::instance()->notify(&window_, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(window_.close());  // the program itself still can
}

TEST_F(CalculationWindowTest, TimersStartedBeforeAScopeFireDuringItsPolls) {
  bool fired = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
  timer.start(0);
  CalculationScope scope;
  // The bound on the polls makes a timer that does not fire fail the test instead of hanging it.
  for (int poll = 0; poll < 10000 && !fired; ++poll) PollEscape();
  EXPECT_TRUE(fired);
}

TEST_F(CalculationWindowTest, AMessageBoxOfTheCalculationTakesClicks) {
  QtUserChannel channel;
  CalculationScope scope;
  // The click is arranged first, because MessageBox does not return until the box is answered.
  testing_support::WhenModalShows<QMessageBox>(
      [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); });
  EXPECT_EQ(channel.MessageBox("Do you really want to cancel calculations?", "Cancel?", mb::kYesNo),
            kIdNo);
}

TEST_F(CalculationWindowTest, PollsWithoutAScopeHoldInputUntilTheEventLoopWaits) {
  EXPECT_FALSE(PollEscape());
  QTest::mouseClick(command_, Qt::LeftButton);
  QTest::keyClick(command_, Qt::Key_Escape);
  // The Escape is kept for the next poll even without a scope, while the click before it runs no
  // command.
  EXPECT_TRUE(PollEscape());
  EXPECT_EQ(commands_, 0);
  EndPollsAtTheNextWait();
  QTest::mouseClick(command_, Qt::LeftButton);
  EXPECT_EQ(commands_, 1);
}

TEST_F(CalculationWindowTest, ABatchRunHoldsInputUntilItEnds) {
  gRunMode = 1;
  PollEscape();
  // Waiting would end the hold of a bare poll, but not while gRunMode is 1; the same call lifts it
  // below, once the mode is 0.
  EndPollsAtTheNextWait();
  QTest::mouseClick(command_, Qt::LeftButton);
  EXPECT_EQ(commands_, 0);
  gRunMode = 0;
  EndPollsAtTheNextWait();
  QTest::mouseClick(command_, Qt::LeftButton);
  EXPECT_EQ(commands_, 1);
}

TEST_F(CalculationWindowTest, AnEscapeNotPolledEndsWithItsScope) {
  {
    CalculationScope scope;
    QTest::keyClick(command_, Qt::Key_Escape);
  }
  // A new scope starts without the Escape pressed in the one before, so an old key press cannot
  // cancel the next calculation.
  CalculationScope next;
  EXPECT_FALSE(PollEscape());
}

// A calculation that holds keeps the input in the nested loop of its waits,
// where a scope's level would let it through.
TEST_F(CalculationWindowTest, AHoldKeepsInputInItsWaitsButEscapeAndUsableWidgets) {
  // An empty rule is set so that none left from elsewhere affects the test.
  SetCommandsUnderCalculation({});
  auto previous = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  // The cast is valid because a RecordingUserChannel was installed just above.
  auto& channel = static_cast<RecordingUserChannel&>(User());
  KeepUsableDuringCalculations(*stop_);
  {
    const CalculationHold hold;
    // The timer fires inside the nested loop of Wait, so the input arrives while the calculation
    // is waiting and not before.
    QTimer::singleShot(0, [this] {
      QTest::mouseClick(command_, Qt::LeftButton);
      QTest::keyClick(command_, Qt::Key_Space);
      QTest::mouseClick(stop_, Qt::LeftButton);
      QTest::keyClick(command_, Qt::Key_Escape);
    });
    Wait(0);
    EXPECT_EQ(commands_, 0);
    EXPECT_EQ(stops_, 1);
    EXPECT_TRUE(PollEscape());
    // Checked first, since the loop over the texts would pass without comparing anything if there
    // were none.
    EXPECT_FALSE(channel.StatusTexts().empty());
    for (const std::string& text : channel.StatusTexts()) EXPECT_EQ(text, kHeldByCalculationText);
    // Its own question takes clicks.
    QtUserChannel questions;
    testing_support::WhenModalShows<QMessageBox>(
        [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); });
    EXPECT_EQ(questions.MessageBox("Do you really want to cancel calculations?", "Cancel?", mb::kYesNo), kIdNo);
  }
  QTest::mouseClick(command_, Qt::LeftButton);
  EXPECT_EQ(commands_, 1);
  InstallUserChannel(std::move(previous));
}

// With the rule below, 26203 and commands to other targets may run during the hold. The posted
// 26202 waits until the hold has ended, and 26204, sent from the wait, is refused for good.
TEST(PostDuringCalculationTest, UnderAHoldCommandsOutsideTheRuleWaitOrAreRefused) {
  CommandTarget main, other;
  std::vector<int> runs;
  // The whole range is recorded, so a 26204 that ran by mistake would show up in the list.
  main.OnCommandRange(26201, 26209, [&](int id) { runs.push_back(id); });
  other.OnCommand(26205, [&] { runs.push_back(26205); });
  gMainWindowTarget = &main;
  SetCommandsUnderCalculation([](const CommandTarget* target, int id) {
    return target != gMainWindowTarget || id == 26203;  // a refresh
  });
  {
    const CalculationHold hold;
    // Sent directly by the code that holds, not from its wait, so it runs at once although the
    // rule does not allow it.
    Send(&main, 26201);  // the calculation's own command
    Post(&main, 26202);
    Post(&main, 26203);
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(Send(&main, 26204));  // taken, and refused
      Send(&other, 26205);
    });
    Wait(0);
    EXPECT_EQ(runs, (std::vector<int>{26201, 26203, 26205}));
  }
  // The hold is over, so this delivers the 26202 that was kept back, and it lands last.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, (std::vector<int>{26201, 26203, 26205, 26202}));
  SetCommandsUnderCalculation({});
  // The target is a local object, so the global pointer must not outlive it.
  gMainWindowTarget = nullptr;
}

TEST(PostDuringCalculationTest, PostsMadeBeforeAPollRunAfterTheHandlerInTheirOrder) {
  CommandTarget target;
  std::vector<int> runs;
  target.OnCommandRange(26201, 26209, [&](int id) { runs.push_back(id); });
  {
    CalculationScope scope;
    Post(&target, 26201);
    Post(&target, 26202);
    // Ten polls handle events without running the two posts already queued, and the third post
    // must not overtake them.
    for (int poll = 0; poll < 10; ++poll) PollEscape();
    Post(&target, 26203);
    EXPECT_TRUE(runs.empty());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, (std::vector<int>{26201, 26202, 26203}));
}

}  // namespace
}  // namespace zefa::ui
