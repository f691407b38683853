// Window titles show plain text and file names; windows open within the screen
// and keep the size the user gives them.

#include "platform/ui/window_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

namespace zefa::ui {
namespace {

TEST(WindowPlacement, CaptionsLoseMarkupAndFolders) {
  const struct {
    const char* title;
    const char* caption;
  } cases[] = {
      {"S~1n~", "S1n"},
      {"~gg~ and T~1/2~ [s]", "gg and T1/2 [s]"},
      {"mg/cm$2$ : A/Z", "mg/cm2 : A/Z"},
      {"/home/user/ZEFA/files/U238.lpp", "U238.lpp"},
      {"Listing  C:\\ZEFA\\cal\\x.cal - list", "Listing  x.cal - list"},
      {"statistics:  132Sn", "statistics:  132Sn"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string caption = CaptionText(c.title);
    EXPECT_EQ(caption, c.caption) << c.title;
    EXPECT_EQ(caption.find_first_of("$~"), std::string::npos);
    EXPECT_EQ(PathInText(caption), "") << c.title;
  }
  EXPECT_EQ(PathInText("Listing  C:\\ZEFA\\x.cal - list"), "C:\\ZEFA\\x.cal");
}

TEST(WindowPlacement, FramesFitNinetyPercentOfTheLaptopScreen) {
  const QRect laptop(0, 0, 1366, 728);  // 1366 x 768 without a 40-pixel task bar
  const struct {
    QRect frame;
    QRect fitted;
  } cases[] = {
      {{100, 50, 400, 300}, {100, 50, 400, 300}},     // fits: kept where it is
      {{0, 0, 1066, 950}, {150, 36, 1066, 655}},      // nucleus report: shorter, centred
      {{10, 10, 1280, 800}, {68, 36, 1229, 655}},     // results viewer, logs
      {{0, 0, 1216, 789}, {75, 36, 1216, 655}},       // plot window with its frame
      {{2000, 900, 400, 300}, {483, 214, 400, 300}},  // off the screen: brought onto it
  };
  for (const auto& c : cases) {
    const QRect fitted = FitToScreen(c.frame, laptop);
    EXPECT_EQ(fitted, c.fitted) << c.frame.width() << "x" << c.frame.height();
    EXPECT_TRUE(laptop.contains(fitted));
    EXPECT_LE(fitted.width(), 0.9 * laptop.width());
    EXPECT_LE(fitted.height(), 0.9 * laptop.height());
  }
}

TEST(WindowPlacement, WatchedWindowsGetPlainTitlesFitAndKeepTheUsersSize) {
  std::unique_ptr<QObject> watcher(InstallWindowPlacement(*qApp));
  QWidget window;
  window.setWindowTitle("statistics:  ~132~Sn  /tmp/some/folder/run.lpp");
  EXPECT_EQ(window.windowTitle().toStdString(), "statistics:  132Sn  run.lpp");
  const QRect available = window.screen()->availableGeometry();
  window.resize(available.width() * 2, available.height() * 2);
  window.show();
  EXPECT_LE(window.frameGeometry().width(), 0.9 * available.width() + 1);
  EXPECT_LE(window.frameGeometry().height(), 0.9 * available.height() + 1);
  EXPECT_TRUE(available.contains(window.frameGeometry()));
  window.hide();
  window.resize(available.width(), available.height());  // the user's choice
  window.show();
  EXPECT_EQ(window.size(), available.size());
  QWidget stiff;  // cannot shrink to its share: as large as it must be, on the screen
  stiff.setMinimumSize(available.width() * 19 / 20, available.height() * 19 / 20);
  stiff.resize(available.width() * 2, available.height() * 2);
  stiff.show();
  EXPECT_EQ(stiff.size(), stiff.minimumSize());
  EXPECT_TRUE(available.contains(stiff.frameGeometry()));
  QWidget maximized;
  maximized.resize(available.size());
  maximized.showMaximized();  // left to the window system
  EXPECT_EQ(maximized.size(), available.size());
}

}  // namespace
}  // namespace zefa::ui
