#pragma once
// The seam through which the block panels and the separator drawing open a
// block's dialog: the block editors' opener is installed at start-up; until
// then the kind's dialog opens through the dialog registry by its resource id.

class QWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

// Runs the block's dialog modally and returns how it closed.
using BlockDialogOpener = int (*)(QWidget* parent, BLOCK& block);

// Installs the opener and returns the one it replaces.
BlockDialogOpener InstallBlockDialogOpener(BlockDialogOpener opener);
int OpenBlockDialog(QWidget* parent, BLOCK& block);

}  // namespace zefa::ui
