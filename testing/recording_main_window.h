#pragma once
// The main window's stand-in in GUI tests: records the commands it gets and
// runs an optional hook for each.

#include <functional>
#include <vector>

#include "platform/ui/command_target.h"

namespace zefa::testing_support {

class RecordingMainWindow : public ui::CommandTarget {
 public:
  bool Command(int id) override {
    commands.push_back(id);
    if (onCommand) onCommand(id);
    return true;
  }
  std::vector<int> commands;
  std::function<void(int)> onCommand;
};

}  // namespace zefa::testing_support
