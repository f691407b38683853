// The program entry: the Qt application (without a display one line and exit 1) with the
// decimal point for the C library's numbers, the start file from the command line, the Qt
// dialogs and user channel and progress windows, the placement of windows on the screen, then
// the application object, whose run is the program.

#include <QApplication>
#include <memory>

#include "app/app.h"
#include "app/start_mode.h"
#include "editors/fission/range_dialogs.h"
#include "platform/system/decimal_point.h"
#include "platform/system/user_channel.h"
#include "platform/ui/display_guard.h"
#include "platform/ui/qt_system_dialogs.h"
#include "platform/ui/qt_user_channel.h"
#include "platform/ui/window_placement.h"
#include "tools/dialogs/charge_state_statistics_dialog.h"
#include "views/progress_window.h"

int main(int argc, char** argv) {
  zefa::ui::DisplayGuard displayGuard;
  QApplication application(argc, argv);
  displayGuard.Release();
  zefa::UseDecimalPointNumbers();
  QApplication::setApplicationName("Z E F A application");
  zefa::ui::InstallWindowPlacement(application);
  zefa::ReadCommandLine(argc, argv);
  auto channel = std::make_unique<zefa::ui::QtUserChannel>();
  channel->SetRangeChooser(zefa::ui::AskAbrasionAblationRange);
  zefa::InstallUserChannel(std::move(channel));
  zefa::InstallChargeStateStatisticsViewer(zefa::ui::ShowChargeStateStatisticsWindow);
  zefa::ui::InstallSystemDialogs(std::make_unique<zefa::ui::QtSystemDialogs>());
  zefa::InstallProgressWindows();
  zefa::TApp app(QApplication::applicationDirPath().toStdString());
  return app.Run();
}
