#pragma once
// The menus' plain launchers: commands that open a dialog of another part of
// the program by its resource id, on the chosen nucleus, and do nothing after
// it. A launcher is bound only when its dialog is registered
// (views/dialog_registry.h); until then its menu item stays greyed.

#include <span>

class QWidget;

namespace zefa::ui {

class CommandTarget;

struct DialogLauncher {
  int command;
  int dialog;
};

// Every launcher of the menus.
std::span<const DialogLauncher> DialogLaunchers();

// Binds on target the command of every launcher whose dialog is registered,
// opening it with parent on gSelectedNucleus.
void BindDialogLaunchers(CommandTarget& target, QWidget* parent);

}  // namespace zefa::ui
