/*
 * Shows two radiation length results for a private copy of a material and recalculates both after
 * the material dialog closes, however it was closed. Edits therefore leave the target itself
 * unchanged.
 */
#include "tools/dialogs/radiation_length_dialog.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/radiation_length.h"
#include "foundation/text_format.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

TRadLengthDlg::TRadLengthDlg(QWidget* parent, const Compound& material, int resourceId)
    : Dialog(parent, resourceId), material_(material) {
  OnCommand(kRadiationLengthMaterialButton, [this] {
    TThicknessDlg(this, material_, "Material", 0).Execute();
    UpdateView();
  });
}

void TRadLengthDlg::UpdateView() {
  SetText(kRadiationLengthMaterialName, material_.GetText(0));
  // The second argument selects the formula, 0 for the complete one; a result of 24010 is shown as
  // 24.01.
  SetText(kRadiationLengthComplete, Format("%.2f", MaterialRadiationLength(material_, 0) * 0.001));
  SetText(kRadiationLengthApproximate, Format("%.2f", MaterialRadiationLength(material_, 1) * 0.001));
}

void RegisterRadiationLengthDialog() {
  RegisterDialog(kRadiationLengthDialog, [](QWidget* parent, Creglage&) {
    // The cast gives both returns the same type, which the lambda's deduced return type requires.
    if (gTargetBlock == nullptr) return static_cast<int>(kIdCancel);
    return TRadLengthDlg(parent, gTargetBlock->Material()).Execute();
  });
}

}  // namespace zefa::ui
