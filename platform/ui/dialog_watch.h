#pragma once
// The program's watch over its dialogs (installed at start-up; none by
// default): told after the outermost modal dialog has closed, whichever way
// it closed.

#include <functional>

namespace zefa::ui {

struct DialogWatch {
  std::function<void()> lastModalClosed;
};

// Replaces the watch; an empty one watches nothing.
void WatchDialogs(DialogWatch watch);
// True while a modal dialog runs.
bool ModalDialogRunning();
// The number of modal dialogs running, one within the other.
int ModalDialogDepth();

// Dialog's side: around a modal run.
class ModalDialogRun {
 public:
  ModalDialogRun();
  ~ModalDialogRun();
  ModalDialogRun(const ModalDialogRun&) = delete;
  ModalDialogRun& operator=(const ModalDialogRun&) = delete;
};

}  // namespace zefa::ui
