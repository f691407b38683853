#pragma once
// The user of a GUI test: message boxes answered from a queue (the default
// button when it is empty) and file and colour dialogs answered from queues
// (Cancel when empty); every question is recorded. Installed for the lifetime
// of the object, the previous channel and dialogs restored after.

#include <memory>

#include "platform/system/user_channel.h"
#include "platform/ui/system_dialogs.h"

namespace zefa::testing_support {

class ScriptedUser {
 public:
  ScriptedUser()
      : previousChannel_(InstallUserChannel(std::make_unique<RecordingUserChannel>())),
        previousDialogs_(ui::InstallSystemDialogs(std::make_unique<ui::ScriptedSystemDialogs>())) {}
  ~ScriptedUser() {
    InstallUserChannel(std::move(previousChannel_));
    ui::InstallSystemDialogs(std::move(previousDialogs_));
  }
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }
  ui::ScriptedSystemDialogs& Dialogs() {
    return static_cast<ui::ScriptedSystemDialogs&>(ui::Dialogs());
  }

 private:
  std::unique_ptr<UserChannel> previousChannel_;
  std::unique_ptr<ui::SystemDialogs> previousDialogs_;
};

}  // namespace zefa::testing_support
