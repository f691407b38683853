#pragma once
// Messages a command gives once however many of its steps meet the same fault
// (a tuning refused at every point of a scan or for every nucleus of a batch).
// A command runs while a CommandMessages lives (the window library opens one
// around every command it runs); inside nested commands the innermost counts.

#include <string>

namespace zefa {

class CommandMessages {
 public:
  CommandMessages();
  ~CommandMessages();
  CommandMessages(const CommandMessages&) = delete;
  CommandMessages& operator=(const CommandMessages&) = delete;
};

// Shows the message box unless the running command has shown one with this
// caption; outside any command every call shows it.
void MessageOncePerCommand(const std::string& text, const std::string& caption, unsigned style);

}  // namespace zefa
