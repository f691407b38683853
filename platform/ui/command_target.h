#pragma once
// Commands by numeric id. A window or dialog is a CommandTarget with a table of
// handlers; Send runs a handler before it returns, Post runs it once the
// current handler has returned and the event loop is reached again. Posts run
// in the order they were made; a post to a target destroyed meanwhile is dropped.
// Under a calculation that holds the line, the results or the document, what
// may not run then waits (a post) or is refused (platform/ui/calculation_input_filter.h).

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QWidget;

namespace zefa::ui {

class CommandTarget {
 public:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(int id)>;

  CommandTarget() = default;
  CommandTarget(const CommandTarget&) = delete;
  CommandTarget& operator=(const CommandTarget&) = delete;
  virtual ~CommandTarget() = default;

  // Binds a handler to one id; a later binding of the same id replaces it.
  void OnCommand(int id, Handler handler);
  // Binds a handler to the ids first..last that have no handler of their own.
  void OnCommandRange(int first, int last, RangeHandler handler);
  bool HasCommand(int id) const;

  // Runs the handler of id; false when the target has none.
  virtual bool Command(int id);

 private:
  friend void Post(CommandTarget* target, int id);

  struct Range {
    int first;
    int last;
    RangeHandler handler;
  };
  std::unordered_map<int, Handler> handlers_;
  std::vector<Range> ranges_;
  std::shared_ptr<CommandTarget*> self_ = std::make_shared<CommandTarget*>(this);
};

// Runs the command at once, as one command of CommandMessages
// (platform/system/command_messages.h); false when the target is null or has no handler.
bool Send(CommandTarget* target, int id);
// Queues the command for the target; it runs after the current handler.
void Post(CommandTarget* target, int id);

// The main window, to which dialogs and views send their commands; null while
// there is none (the main window sets it and clears it when it goes).
inline CommandTarget* gMainWindowTarget = nullptr;

// A window's command to "its parent": run by the parent widget when that is a
// command target that handles it, otherwise by the main window; false when
// neither does.
bool SendToParent(const QWidget& window, int id);

}  // namespace zefa::ui
