#pragma once
// The dialog of each block kind, opened on a block by the block-line editors
// and, through the opener installed at start-up, by the views that list or draw
// the blocks. The target and the stripper are edited by the main window's own
// dialogs (commands 18843, 18844); the kinds whose dialogs are not built here
// open through the dialog registry by their resource id.

#include <QWidget>

#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

// Runs the block's dialog modally; returns how it closed (0 for the target
// and the stripper, whose dialogs the main window runs).
int RunBlockDialog(QWidget* parent, BLOCK& block);

}  // namespace zefa::ui
