#pragma once
// The main menu (resource 200) as one table: the top-level menus File, Options,
// Experiment Settings, Physics Models, Calculations, Utilities, 1D-Plot,
// 2D-Plot, Databases and Help, each with its items, separators and sub-menus
// in menu order, and the builder that turns it into the frame's menu bar.

#include <QMenuBar>
#include <span>

#include "app/command_actions.h"

namespace zefa {

// One row of the menu table. A row of depth 0 is a top-level menu; a row of
// depth n > 0 belongs to the nearest row of depth n - 1 above it, which is a
// menu or sub-menu.
struct MenuEntry {
  int depth;
  int id;                          // command id; 0 for a menu and a separator
  const char* text;                // with its '&' mnemonic; null for a separator
  const char* hint = nullptr;      // status-bar hint; null when the item has none
  const char* shortcut = nullptr;  // key sequence, e.g. "Alt+F4"; null when none

  bool IsSeparator() const { return text == nullptr; }
  bool IsMenu() const { return id == 0 && text != nullptr; }
};

std::span<const MenuEntry> MainMenuTable();

// Fills the (empty) menu bar with the main menu; every item calls onCommand
// with its id when chosen.
void FillMenuBar(QMenuBar& bar, const CommandCallback& onCommand);

}  // namespace zefa
