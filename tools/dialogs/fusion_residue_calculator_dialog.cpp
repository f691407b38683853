#include "tools/dialogs/fusion_residue_calculator_dialog.h"

#include <cstdlib>
#include <string>

#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

namespace {

constexpr int kFusionBarrierText = 9454;
constexpr int kFusionRadiusText = 9455;
constexpr int kFusionFormTextLimit = 14;
constexpr const char* kFusionFormFormats[kFusionResidueFormCount] = {"%.2f", "%.1f", "%.2f", "%.2f", "%.1f", "%.3f"};

}  // namespace

TFusionCalcDlg::TFusionCalcDlg(QWidget* parent) : Dialog(parent, kFusionResidueCalculatorDialog) {
  SetBackgroundColour(Rgb(175, 222, 222));
  SetStaticTextColour(Rgb(50, 50, 0));
  for (int form = 0; form < kFusionResidueFormCount; ++form) {
    OnCommand(kFusionFirstFormRadio + form, [this, form] { SelectForm(form); });
    SetFilter(kFusionFirstFormEdit + form, "0-9. ");
    OnChange(kFusionFirstFormEdit + form, [this, form] { ReadForm(form); });
  }
}

void TFusionCalcDlg::SetupWindow() {
  energy_ = gProjectile != nullptr ? gProjectile->GetEnergy() : 0;
  SelectForm(kResidueFormBeamPerNucleon);
  SetText(kFusionFirstFormEdit, TidyNumber("%.2f", energy_));
  Update();
}

void TFusionCalcDlg::SelectForm(int form) {
  form_ = form;
  for (int k = 0; k < kFusionResidueFormCount; ++k) {
    SetChecked(kFusionFirstFormRadio + k, k == form);  // the residue row stands in its own group
    SetReadOnly(kFusionFirstFormEdit + k, k != form);
  }
}

void TFusionCalcDlg::ReadForm(int form) {
  if (form != form_) return;
  const std::string text = Text(kFusionFirstFormEdit + form).substr(0, kFusionFormTextLimit);
  energy_ = FusionBeamEnergyFromForm(form, std::atof(text.c_str()), FusionResidueMasses());
  Update();
}

void TFusionCalcDlg::Update() {
  auto quiet = SuspendNotifications();
  const FusionResidueResult r = ComputeFusionResidue(energy_);
  SetText(kFusionReactionText, r.reaction);
  if (!r.computed) {
    for (int k = 0; k < kFusionResidueFormCount; ++k)
      if (k != form_) SetText(kFusionFirstFormEdit + k, " ");
    SetText(kFusionCrossSectionText, " ");
    SetText(kFusionResidueChargeText, " ");
    return;
  }
  SetText(kFusionQValueText, Format("%.3f", r.Q));
  SetText(kFusionBarrierText, Format("%.2f", r.barrier));
  SetText(kFusionRadiusText, Format("%.2f", r.radius));
  for (int k = 0; k < kFusionResidueFormCount; ++k)
    if (k != form_) SetText(kFusionFirstFormEdit + k, Format(kFusionFormFormats[k], r.forms[k]));
  SetText(kFusionCrossSectionText, Format("%.1f", r.crossSection));
  SetText(kFusionResidueChargeText, Format("%.2f", r.charge));
}

}  // namespace zefa::ui
