/*
 * Keeps a single beam energy and shows it in six equivalent forms, one of which is open for typing
 * at a time. Typed text passes through ReadForm, which converts it to energy per nucleon, and
 * Update then computes the reaction and rewrites the other forms. Those writes run with
 * notifications suspended so that they are not taken for typing.
 */
#include "tools/dialogs/fusion_residue_calculator_dialog.h"

#include <optional>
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
struct FormField {
  const char* name;
  QuantityRange range;
};
// Excitation energy is the one form with the non-negative range; the other MeV forms take the
// positive one.
FormField FusionFormField(int form) {
  switch (form) {
    case kResidueFormBeamPerNucleon: return {"Beam energy", EnergyPerNucleonRange()};
    case kResidueFormBeamEnergy: return {"Beam energy", InUnit(kPositiveRange, "MeV")};
    case kResidueFormCmEnergy: return {"Center of mass energy", InUnit(kPositiveRange, "MeV")};
    case kResidueFormExcitation: return {"Excitation energy", InUnit(kNonNegativeRange, "MeV")};
    case kResidueFormRecoil: return {"Compound recoil energy", InUnit(kPositiveRange, "MeV")};
    default: return {"Residue energy", EnergyPerNucleonRange()};
  }
}

}  // namespace

TFusionCalcDlg::TFusionCalcDlg(QWidget* parent) : Dialog(parent, kFusionResidueCalculatorDialog) {
  SetBackgroundColour(Rgb(175, 222, 222));
  SetStaticTextColour(Rgb(50, 50, 0));
  // The form number is at once the offset of the radio button and edit cell and the index into the
  // formats and results, so their orders must agree. Six forms use cells 18220 to 18225; 18226
  // already belongs to the cross section.
  for (int form = 0; form < kFusionResidueFormCount; ++form) {
    OnCommand(kFusionFirstFormRadio + form, [this, form] { SelectForm(form); });
    SetNumberField(kFusionFirstFormEdit + form, FusionFormField(form).name, FusionFormField(form).range);
    SetTextLimit(kFusionFirstFormEdit + form, kFusionFormTextLimit);
    OnChange(kFusionFirstFormEdit + form, [this, form] { ReadForm(form); });
  }
}

void TFusionCalcDlg::SetupWindow() {
  energy_ = gProjectile != nullptr ? gProjectile->GetEnergy() : 0;
  SelectForm(kResidueFormBeamPerNucleon);
  // Update skips the chosen form's cell, so its starting value has to be written here.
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
  // Only the form open for typing may set the energy; a change in a derived cell is ignored.
  if (form != form_) return;
  const std::optional<double> typed = FieldNumber(kFusionFirstFormEdit + form);
  // Refused text leaves energy_ at its last good value and blanks just the derived cells.
  if (!typed) {
    BlankDerived("-");
    return;
  }
  energy_ = FusionBeamEnergyFromForm(form, *typed, FusionResidueMasses());
  Update();
}

void TFusionCalcDlg::BlankDerived(std::string_view blank) {
  // The guard holds until the function returns, so none of the writes below reaches ReadForm.
  auto quiet = SuspendNotifications();
  for (int k = 0; k < kFusionResidueFormCount; ++k)
    if (k != form_) SetText(kFusionFirstFormEdit + k, blank);
  SetText(kFusionCrossSectionText, blank);
  SetText(kFusionResidueChargeText, blank);
}

void TFusionCalcDlg::Update() {
  auto quiet = SuspendNotifications();
  const FusionResidueResult r = ComputeFusionResidue(energy_);
  SetText(kFusionReactionText, r.reaction);
  if (!r.computed) {
    BlankDerived(" ");
    return;
  }
  SetText(kFusionQValueText, Format("%.3f", r.Q));
  SetText(kFusionBarrierText, Format("%.2f", r.barrier));
  SetText(kFusionRadiusText, Format("%.2f", r.radius));
  // The typed cell is left alone, or rounding would replace the text under the user's hands: 5.123
  // would become 5.12 in a "%.2f" cell.
  for (int k = 0; k < kFusionResidueFormCount; ++k)
    if (k != form_) SetText(kFusionFirstFormEdit + k, Format(kFusionFormFormats[k], r.forms[k]));
  SetText(kFusionCrossSectionText, Format("%.1f", r.crossSection));
  SetText(kFusionResidueChargeText, Format("%.2f", r.charge));
}

}  // namespace zefa::ui
