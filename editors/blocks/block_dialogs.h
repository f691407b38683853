#pragma once
// The dialog of each block kind, opened on a block by the block-line editors
// and the views that list or draw the blocks. The target and the stripper are
// edited by the main window's own dialogs (commands 18843, 18844); the kinds
// whose dialogs are not built here open through the dialog registry by their
// resource id.

#include <QWidget>

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

// Pictures of the block kinds (image resource 13280 + kind), 31 x 20.
inline constexpr int kBlockPictureFirst = 13280;
inline constexpr int kBlockPictureWidth = 31;
inline constexpr int kBlockPictureHeight = 20;

inline constexpr int kCmTargetDialog = 18843;
inline constexpr int kCmStripperDialog = 18844;

// The dialog resource of the kind; 0 for a kind outside 0..17.
int BlockDialogResource(int kind);
// Runs the block's dialog modally; returns how it closed (0 for the target
// and the stripper, whose dialogs the main window runs).
int RunBlockDialog(QWidget* parent, BLOCK& block);

}  // namespace zefa::ui
