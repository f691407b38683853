// The Databases menu's windows open from the running program on its
// installed tables.

#include <gtest/gtest.h>

#include "app/tests/program_fixture.h"
#include "platform/ui/dialog.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

class DatabaseWindows : public ProgramTest {};

TEST_F(DatabaseWindows, OpenFromTheirMenuCommands) {
  ASSERT_EQ(Start(), 0);
  const std::pair<int, int> commands[] = {{18909, 1541}, {29910, 1542}, {29914, 1032}};
  for (const auto& [command, resource] : commands) {
    int opened = 0;
    testing_support::WhenModalShows<Dialog>([&opened](Dialog& window) {
      opened = window.ResourceId();
      window.CloseWindow(kIdCancel);
    });
    EXPECT_TRUE(Window().Command(command)) << command;
    EXPECT_EQ(opened, resource) << command;
  }
}

}  // namespace
}  // namespace zefa::ui
