#pragma once
// The program's watch over its dialogs (installed at start-up; none by
// default): told before a dialog shows, modal or modeless, and after the
// outermost modal dialog has closed, whichever way it closed.

#include <functional>

namespace zefa::ui {

struct DialogWatch {
  std::function<void()> opening;
  std::function<void()> lastModalClosed;
};

// Replaces the watch; an empty one watches nothing.
void WatchDialogs(DialogWatch watch);
// True while a modal dialog runs.
bool ModalDialogRunning();

// Dialog's side: before a dialog shows, and around a modal run.
void NoteDialogOpening();
class ModalDialogRun {
 public:
  ModalDialogRun();
  ~ModalDialogRun();
  ModalDialogRun(const ModalDialogRun&) = delete;
  ModalDialogRun& operator=(const ModalDialogRun&) = delete;
};

}  // namespace zefa::ui
