/*
 * Counts nested modal runs by object lifetime and calls the installed callback when the count
 * falls back to zero.
 */
#include "platform/ui/dialog_watch.h"

#include <utility>

namespace zefa::ui {

namespace {

DialogWatch gDialogWatch;
int gModalDepth = 0;

}  // namespace

void WatchDialogs(DialogWatch watch) { gDialogWatch = std::move(watch); }

bool ModalDialogRunning() { return gModalDepth > 0; }

int ModalDialogDepth() { return gModalDepth; }

ModalDialogRun::ModalDialogRun() { ++gModalDepth; }

ModalDialogRun::~ModalDialogRun() {
  // The count is already 0 when the callback runs, so ModalDialogRunning() is false inside it.
  if (--gModalDepth == 0 && gDialogWatch.lastModalClosed) gDialogWatch.lastModalClosed();
}

}  // namespace zefa::ui
