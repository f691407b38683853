/*
 * Sends the commands in a fixed order, with the model caches cleared before the dialog's parent is
 * told to refresh.
 */
#include "editors/fission/refresh_commands.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"

namespace zefa::ui {

void SendRefreshCommands(const QWidget& dialog) {
  Send(gMainWindowTarget, kCmClearModelCaches);
  SendToParent(dialog, kCmRefreshSetupAndMenus);
  SendToParent(dialog, kCmClearCalculations);
}

}  // namespace zefa::ui
