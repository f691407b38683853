// The evaporation calculator and the nucleon pick-up tool open from their
// menu commands in the running program, modeless.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "tools/dialogs/evaporation_calculator_dialog.h"
#include "tools/dialogs/pickup_dialog.h"

namespace zefa {
namespace {

using testing::ProgramTest;

constexpr int kEvaporationCalculatorCommand = 10700;
constexpr int kPickupFileCommand = 22902;

// Returns the first visible top-level window of the given type, or null if there is none. Hidden
// windows are skipped, so a dialog that was created but not shown does not count as opened.
template <class Window>
Window* OpenedWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) return window;
  return nullptr;
}

class EvaporationToolsProgramTest : public ProgramTest {};

TEST_F(EvaporationToolsProgramTest, TheirCommandsOpenTheTools) {
  ASSERT_EQ(Start(), 0);
  TFrame& frame = *App().Frame();
  // The commands are checked as enabled first, so a greyed menu entry is told apart from a command
  // that opens nothing.
  ASSERT_TRUE(frame.IsCommandEnabled(kEvaporationCalculatorCommand));
  ASSERT_TRUE(frame.IsCommandEnabled(kPickupFileCommand));
  frame.EvCommand(kEvaporationCalculatorCommand);
  ui::TEvaporationDlg* calculator = OpenedWindow<ui::TEvaporationDlg>();
  ASSERT_NE(calculator, nullptr);
  EXPECT_FALSE(calculator->isModal());
  // The second command is sent while the calculator is still open, which a modal window would have
  // held up.
  frame.EvCommand(kPickupFileCommand);
  ui::TPickupDlg* pickup = OpenedWindow<ui::TPickupDlg>();
  ASSERT_NE(pickup, nullptr);
  calculator->close();
  pickup->close();
  // Runs the events that closing the windows has posted before the program is taken down.
  QApplication::processEvents();
}

}  // namespace
}  // namespace zefa
