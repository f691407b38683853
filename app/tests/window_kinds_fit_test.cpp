// The program's windows other than dialogs - the nucleus report, the text
// viewer of results, logs and debug information, plot windows - can take at
// most 90 % of the smallest screen when they open and show plain titles.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/program_fixture.h"
#include "foundation/charge_state_setting.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "platform/ui/window_placement.h"
#include "settings/global_objects.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"
#include "views/nucleus_report_window.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// 1366 x 768 less a task bar of 40 px; a frame of 8 px a side and a title bar of 32 px.
constexpr QRect kSmallScreen(0, 0, 1366, 728);
constexpr QSize kFrame(2 * 8, 32 + 8);

TEST_F(ProgramTest, WindowKindsFitTheSmallScreenAndShowPlainTitles) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(gSettingNucleus, nullptr);
  std::unique_ptr<QObject> placement(ui::InstallWindowPlacement(*qApp));  // as the program runs
  const std::string results = ProgramFile("results/U238 run.txt");
  std::filesystem::create_directories(ProgramFile("results"));
  testing::WriteBytes(results, "the results\n");

  std::vector<QPointer<QWidget>> windows;
  const auto opened = [&windows] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.push_back(window);
  };
  opened();  // the main window and what the start-up shows
  const std::size_t before = windows.size();
  ShowNucleusReport(Window(), *gSettingNucleus, 0);
  opened();
  (new TListWin(nullptr, results, true))->show();
  opened();
  auto* plot = new TGraph(&Window(), kPlotGridCurves, 0);
  plot->show();
  plot->SetTitle("Q~gg~ systematics (P+T -> F1+F2)");  // as the systematics plot titles itself
  opened();
  ASSERT_EQ(windows.size(), before + 3);

  for (std::size_t i = before; i < windows.size(); ++i) {
    QWidget& window = *windows[i];
    SCOPED_TRACE(window.metaObject()->className());
    const std::string title = window.windowTitle().toStdString();
    EXPECT_EQ(title.find_first_of("~$"), std::string::npos) << title;
    EXPECT_EQ(ui::PathInText(title), "") << title;
    // Opened at its own size on the small screen, the window shrinks to its share of it.
    const QRect fitted = ui::FitToScreen(QRect(window.pos(), window.size() + kFrame), kSmallScreen);
    EXPECT_LE(fitted.width(), 0.9 * kSmallScreen.width());
    EXPECT_LE(fitted.height(), 0.9 * kSmallScreen.height());
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint()) + kFrame;
    EXPECT_LE(least.width(), fitted.width());
    EXPECT_LE(least.height(), fitted.height());
    window.close();
  }
  EXPECT_NE(plot->windowTitle().toStdString().find("Qgg systematics"), std::string::npos);
}

}  // namespace
}  // namespace zefa
