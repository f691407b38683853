/*
 * Changes a layer's thickness defect while the user types, through a group that saves the old
 * value in SetupWindow and restores it on Cancel.
 */
#include "editors/nucleus_target/defect_dialog.h"

#include "platform/ui/button_glyphs.h"

namespace zefa::ui {

TDefectDlg::TDefectDlg(QWidget* parent, Ctarget& layer, int resourceId)
    : Dialog(parent, resourceId), layer_(layer), group_(*this, "%.4f", 12) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TDefectDlg::SetupWindow() { group_.SetLayer(&layer_); }

void TDefectDlg::CmCancel() {
  group_.Restore();
  Dialog::CmCancel();
}

}  // namespace zefa::ui
