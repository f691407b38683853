#include "editors/fission/refresh_commands.h"

#include <QWidget>

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"

namespace zefa::ui {

void SendRefreshCommands(QWidget* window) {
  auto* target = dynamic_cast<CommandTarget*>(window);
  if (target == nullptr) target = gMainWindowTarget;
  Send(target, kCmRefreshSetupAndMenus);
  Send(target, kCmClearCalculations);
}

}  // namespace zefa::ui
