// Starting the program with a ray-tracing file: the results window opens on
// it beside the main window, and its "Close ZEFA++" closes the program as
// Exit does, ending with its own status.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/moter_plot_dialog.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;
using testing::ScriptedApp;

// Gives null when no such window is visible, so callers assert on the result before using it.
TMoterPlotDlg* RayTracingResultsWindow() {
  const std::vector<TMoterPlotDlg*> windows = testing_support::VisibleWindows<TMoterPlotDlg>();
  return windows.empty() ? nullptr : windows.front();
}

using RayTracingStart = ProgramTest;

TEST_F(RayTracingStart, CloseEndsTheProgramThroughTheSaveQuestion) {
  // The start file and mode are set before the application is built, so that they are in place
  // when it starts.
  gStartFile = ProgramFile("rays.motsec");
  testing::WriteBytes(gStartFile, "0 1 0.1 1 0.2 -1 100 0.5\n0 1 0.3 2 0.1 -2 100 0.4\n");
  gStartMode = kStartRayIntersections;
  app_ = std::make_unique<ScriptedApp>(ProgramDir());
  bool keptOnCancel = false;
  // Run() blocks until the program ends, so the clicks are queued here and carried out once its
  // event loop turns.
  QTimer::singleShot(0, [&] {
    TMoterPlotDlg* dialog = RayTracingResultsWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->IntersectionLoaded());
    // Cancel at the save question must leave both windows open. The outcome is kept in a flag and
    // checked after Run() returns; the second click, answered No, goes through, which makes two
    // questions in all.
    App().Window().saveAnswer = kIdCancel;
    testing_support::ClickControl(*dialog, kMoterCloseProgram);
    keptOnCancel = App().Frame()->isVisible() && dialog->isVisible();
    App().Window().saveAnswer = kIdNo;
    testing_support::ClickControl(*dialog, kMoterCloseProgram);
    if (App().Frame()->isVisible()) QCoreApplication::exit(0);  // not closed: end the test's run
  });
  EXPECT_EQ(app_->Run(), kMoterCloseExitCode);
  EXPECT_TRUE(keptOnCancel);
  EXPECT_EQ(App().Window().saveQuestions, 2);
  app_.reset();
  EXPECT_TRUE(std::filesystem::exists(ProgramFile("zefapp.ini")));
  // The streamed text is evaluated only if the check fails, and then there is a first message to
  // index.
  EXPECT_TRUE(Channel().Messages().empty()) << Channel().Messages()[0].text;
}

TEST_F(RayTracingStart, AnUnreadableStartFileLeavesTheWindowOpenWithoutClose) {
  // This file is never created. The program still starts and opens the window, and the message
  // names the file without its folder.
  gStartFile = ProgramFile("gone.motrace");
  gStartMode = kStartRayTraces;
  ASSERT_EQ(Start(), 0);
  TMoterPlotDlg* dialog = RayTracingResultsWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->TraceLoaded());
  // The dialog was found among the visible windows, so a false result here means the button is
  // hidden, not the whole window.
  EXPECT_FALSE(testing_support::FindById(*dialog, kMoterCloseProgram)->isVisible());
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "gone.motrace");
  EXPECT_EQ(Channel().Messages()[0].caption, "Couldn't open file");
}

}  // namespace
}  // namespace zefa::ui
