#pragma once
// The frame's toolbar (id 32041, caption "Toolbar"): 35 command buttons with
// their bitmaps and hints, and the separators between them, in order.

#include <QToolBar>
#include <span>

#include "app/command_actions.h"

namespace zefa {

inline constexpr int kToolbarId = 32041;

// One row of the toolbar: a button, or a separator of a width in pixels.
struct ToolbarEntry {
  int id;            // command id; 0 for a separator
  int bitmap;        // image resource id of the button
  const char* text;  // the command as its menu item names it
  const char* hint;  // status-bar hint; null when the command has none
  int gap = 0;       // a separator's width in pixels

  bool IsSeparator() const { return id == 0; }
};

std::span<const ToolbarEntry> ToolbarTable();

// Fills the (empty) toolbar with the buttons and separators; every button calls
// onCommand with its id when clicked. The buttons start greyed, until the
// command enablers are applied (ApplyCommandEnablers). Buttons that pop up a sub-menu (the
// distribution menus and the Monte Carlo menu) report their id the same way.
void FillToolbar(QToolBar& bar, const CommandCallback& onCommand);

}  // namespace zefa
