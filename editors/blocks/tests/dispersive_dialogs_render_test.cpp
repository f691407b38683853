/*
 * Opens six block dialogs, each on a newly created block with its default settings, and saves
 * pictures of them. No values are compared: the test shows that each dialog can be built, shown
 * and drawn.
 */
#include <gtest/gtest.h>

#include "beamline/block_kinds.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/wien_filter_block.h"
#include "editors/blocks/compensating_dipole_dialog.h"
#include "editors/blocks/electrostatic_dipole_dialog.h"
#include "editors/blocks/gas_filled_separator_dialog.h"
#include "editors/blocks/rf_buncher_dialog.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "editors/blocks/wien_filter_dialog.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using DispersiveDialogsRenderTest = BlockDialogTest;

// The kind must be the one that creates a Block, since the cast is unchecked, and Dlg must take a
// parent and that block. The name serves both as the block's name and as the file name of its
// pictures, so it has to differ between calls.
template <class Dlg, class Block>
void RenderDialog(int kind, const char* name) {
  auto* block = static_cast<Block*>(CreateBlock(kind, name, nullptr));
  Dlg dialog(nullptr, *block);
  dialog.show();
  testing_support::SaveRenderings(dialog, name);
  EXPECT_FALSE(testing_support::Render(dialog, 2).isNull());
}

// Renderings for a look: build/test/renderings/<name>*.png.
TEST_F(DispersiveDialogsRenderTest, DialogsRender) {
  RenderDialog<TGNSDlg, BLOCK_GFS>(kGasFSBlock, "gas_filled_separator");
  RenderDialog<TD6Dlg, BLOCK_D6>(kCompDipBlock, "compensating_dipole");
  RenderDialog<TElecDipoleDlg, BLOCK_ED>(kElecDipBlock, "electrostatic_dipole");
  RenderDialog<TWienDlg, BLOCK_Wien>(kWienBlock, "wien_filter");
  RenderDialog<TKickerDlg, BLOCK_Kicker>(kRFseparBlock, "rf_separator");
  RenderDialog<TBuncherDlg, BLOCK_Buncher>(kRFbuncherBlock, "rf_buncher");
}

}  // namespace
}  // namespace zefa::ui
