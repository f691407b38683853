#include "platform/system/command_messages.h"

#include <set>
#include <vector>

#include "platform/system/user_channel.h"

namespace zefa {

namespace {

// The captions each running command of the thread has shown, the innermost last.
std::vector<std::set<std::string>>& Shown() {
  thread_local std::vector<std::set<std::string>> shown;
  return shown;
}

}  // namespace

CommandMessages::CommandMessages() { Shown().emplace_back(); }

CommandMessages::~CommandMessages() { Shown().pop_back(); }

void MessageOncePerCommand(const std::string& text, const std::string& caption, unsigned style) {
  if (!Shown().empty() && !Shown().back().insert(caption).second) return;
  User().MessageBox(text, caption, style);
}

}  // namespace zefa
