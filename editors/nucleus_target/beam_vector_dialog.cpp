/*
 * Edits a private copy of a beam record through the shared emittance controls, re-expressing it
 * when a unit radio is clicked and assigning it back to the caller on OK.
 */
#include "editors/nucleus_target/beam_vector_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "editors/nucleus_target/emittance_controls.h"

namespace zefa::ui {

TBeamOptimumDlg::TBeamOptimumDlg(QWidget* parent, BEAM& beam, int resourceId)
    : Dialog(parent, resourceId), caller_(beam) {
  copy_.Assign(beam);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  PrepareBeamValueEdits(*this);
  OnCommand(kMmRadio, [this] { ChangeLengthUnit(); });
  OnCommand(kCmRadio, [this] { ChangeLengthUnit(); });
}

void TBeamOptimumDlg::SetupWindow() {
  CheckLengthUnit(*this, copy_.UnitFlag());
  ShowBeamValues(*this, copy_);
  ShowBeamUnits(*this, copy_.UnitFlag());
}

void TBeamOptimumDlg::ChangeLengthUnit() { ApplyCheckedLengthUnit(*this, copy_); }

void TBeamOptimumDlg::CmOk() {
  // Checking mm first makes the conversion that follows return the copy to mm, whichever unit was
  // shown.
  CheckLengthUnit(*this, kUnitMm);
  ApplyCheckedLengthUnit(*this, copy_);
  caller_.Assign(copy_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
