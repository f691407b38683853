#pragma once
// A window opened from a dialog that stays open when the dialog closes: as
// each dialog that owns it is hidden (closed, also a modal one whose run ends
// and which is then destroyed), the window passes to that dialog's own owner,
// keeping its place, size and state.

class QWidget;

namespace zefa::ui {

// The window must own what it shows: nothing of the dialogs it leaves.
void KeepBeyondOwningDialogs(QWidget& window);

}  // namespace zefa::ui
