/*
 * Holds the installed dialogs in one function-local static, which Dialogs reads and
 * InstallSystemDialogs swaps, and answers scripted requests from queues after recording them.
 */
#include "platform/ui/system_dialogs.h"

#include <utility>

namespace zefa::ui {
namespace {

template <class T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
  // An empty queue and a queued empty answer look the same to the caller: both mean Cancel.
  if (queue.empty()) return std::nullopt;
  std::optional<T> front = std::move(queue.front());
  queue.pop_front();
  return front;
}

std::unique_ptr<SystemDialogs>& Installed() {
  static std::unique_ptr<SystemDialogs> dialogs = std::make_unique<ScriptedSystemDialogs>();
  return dialogs;
}

}  // namespace

std::optional<std::string> ScriptedSystemDialogs::AskFileName(const FileRequest& request) {
  fileRequests_.push_back(request);
  return TakeFront(fileNames_);
}

std::optional<Colour> ScriptedSystemDialogs::AskColour(Colour initial) {
  colourRequests_.push_back(initial);
  return TakeFront(colours_);
}

// Dereferences the installed pointer, so null must not be installed.
SystemDialogs& Dialogs() { return *Installed(); }

std::unique_ptr<SystemDialogs> InstallSystemDialogs(std::unique_ptr<SystemDialogs> dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

}  // namespace zefa::ui
