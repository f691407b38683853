/*
 * Sends a request to open a block's dialog to the installed opener or, while none is installed, to
 * the dialog registered under the kind's resource id.
 */
#include "views/block_dialog_opener.h"

#include <utility>

#include "beamline/block.h"
#include "views/block_dialog_resources.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

BlockDialogOpener& InstalledOpener() {
  static BlockDialogOpener opener = nullptr;
  return opener;
}

}  // namespace

BlockDialogOpener InstallBlockDialogOpener(BlockDialogOpener opener) {
  // Installing null brings the registry path back.
  return std::exchange(InstalledOpener(), opener);
}

int OpenBlockDialog(QWidget* parent, BLOCK& block) {
  if (const BlockDialogOpener opener = InstalledOpener()) return opener(parent, block);
  return RunRegisteredBlockDialog(BlockDialogResource(block.GetKind()), parent, block);
}

}  // namespace zefa::ui
