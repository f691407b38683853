/*
 * Checks how command ids reach their handlers: at once through Send, later through Post and the
 * event loop, or from a dialog through SendToParent. The result of Send and SendToParent tells
 * whether a handler was found. SendToParent falls back on the global main window target, which the
 * last test replaces for its own duration.
 */
#include "platform/ui/command_target.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "foundation/scoped_value.h"
#include "platform/ui/window.h"

namespace zefa::ui {
namespace {

// Posted commands wait in the Qt event queue, so nothing posted runs in these tests until this is
// called.
void RunPostedCommands() { QCoreApplication::processEvents(); }

TEST(CommandTargetTest, SendRunsBeforeItReturnsAndReportsUnhandledIds) {
  CommandTarget target;
  int runs = 0;
  target.OnCommand(26201, [&] { ++runs; });
  EXPECT_TRUE(Send(&target, 26201));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Send(&target, 26202));
  EXPECT_FALSE(Send(nullptr, 26201));
}

TEST(CommandTargetTest, RangeHandlerTakesIdsWithoutOwnHandler) {
  CommandTarget target;
  std::vector<int> seen;
  target.OnCommandRange(211, 219, [&](int id) { seen.push_back(id); });
  // The id's own handler wins although the range was registered first, and the range handler does
  // not run as well. Both ends belong to the range: 211 and 219 are taken, 220 is not.
  target.OnCommand(214, [&] { seen.push_back(-214); });
  Send(&target, 211);
  Send(&target, 214);
  Send(&target, 219);
  EXPECT_FALSE(Send(&target, 220));
  EXPECT_EQ(seen, (std::vector<int>{211, -214, 219}));
}

TEST(CommandTargetTest, PostsRunAfterTheCurrentHandlerInTheirOrder) {
  CommandTarget target;
  std::vector<int> order;
  target.OnCommand(1, [&] {
    Post(&target, 2);
    Post(&target, 3);
    order.push_back(1);
  });
  target.OnCommand(2, [&] { order.push_back(2); });
  target.OnCommand(3, [&] { order.push_back(3); });
  Send(&target, 1);
  EXPECT_EQ(order, (std::vector<int>{1}));
  RunPostedCommands();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(CommandTargetTest, PostToATargetDestroyedMeanwhileIsDropped) {
  int runs = 0;
  auto target = std::make_unique<CommandTarget>();
  target->OnCommand(26208, [&] { ++runs; });
  Post(target.get(), 26208);
  // The post is still queued here; delivering it must not touch the deleted target.
  target.reset();
  RunPostedCommands();
  EXPECT_EQ(runs, 0);
}

// A parent that is not a command target, one that handles nothing of the
// command and one that handles it; and the main window as the parent itself.
TEST(CommandTargetTest, ACommandToTheParentGoesToTheMainWindowWhenTheParentDoesNotTakeIt) {
  std::vector<const char*> seen;
  CommandTarget main;
  main.OnCommand(26208, [&] { seen.push_back("main"); });
  // Declared after main, so the global is put back before main is destroyed.
  const ScopedValue<CommandTarget*> mainWindow(gMainWindowTarget, &main);
  QWidget plain;
  Window silent;
  silent.OnCommand(26203, [&] { seen.push_back("silent"); });
  Window handling;
  handling.OnCommand(26208, [&] { seen.push_back("parent"); });
  for (QWidget* parent : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&silent),
                          static_cast<QWidget*>(&handling)}) {
    QWidget dialog(parent);
    EXPECT_TRUE(SendToParent(dialog, 26208));
  }
  EXPECT_EQ(seen, (std::vector<const char*>{"main", "main", "parent"}));
  QWidget orphan;
  EXPECT_FALSE(SendToParent(orphan, 26201));
  Window mainAsWindow;
  int runs = 0;
  mainAsWindow.OnCommand(26209, [&] { ++runs; });
  const ScopedValue<CommandTarget*> windowIsMain(gMainWindowTarget, &mainAsWindow);
  QWidget child(&mainAsWindow);
  // Parent and main window are the same object here; the single run shows that the command is not
  // delivered twice.
  EXPECT_TRUE(SendToParent(child, 26209));
  EXPECT_FALSE(SendToParent(child, 26201));
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zefa::ui
