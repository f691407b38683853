#include "views/dialog_registry.h"

#include <string>
#include <unordered_map>

#include "platform/system/user_channel.h"

namespace zefa::ui {

namespace {

std::unordered_map<int, DialogRunner>& Runners() {
  static std::unordered_map<int, DialogRunner> runners;
  return runners;
}

}  // namespace

void RegisterDialog(int resourceId, DialogRunner runner) {
  if (runner)
    Runners()[resourceId] = std::move(runner);
  else
    Runners().erase(resourceId);
}

bool IsDialogRegistered(int resourceId) { return Runners().count(resourceId) != 0; }

int RunRegisteredDialog(int resourceId, QWidget* parent, Creglage& nucleus) {
  const auto found = Runners().find(resourceId);
  if (found == Runners().end()) {
    User().MessageBox("This dialog (" + std::to_string(resourceId) + ") is not available yet.",
                      "Not available", mb::kOk | mb::kIconInformation);
    return kIdCancel;
  }
  const DialogRunner runner = found->second;  // a copy: the dialog may register others
  return runner(parent, nucleus);
}

}  // namespace zefa::ui
