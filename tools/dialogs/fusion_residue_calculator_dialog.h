#pragma once
// TFusionCalcDlg: the fusion-residue calculator. The user types the beam
// energy in one of six forms and the others follow with the reaction's Q
// value, barrier, cross section and the residue's charge state
// (ComputeFusionResidue); no setting is changed.

#include <string_view>

#include "platform/ui/dialog.h"
#include "tools/calculators/fusion_residue_calculator.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

inline constexpr int kFusionFirstFormRadio = 18210;
inline constexpr int kFusionFirstFormEdit = 18220;
inline constexpr int kFusionCrossSectionText = 18226;
inline constexpr int kFusionResidueChargeText = 9496;
inline constexpr int kFusionReactionText = 9450;
inline constexpr int kFusionQValueText = 9451;

class TFusionCalcDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFusionCalcDlg(QWidget* parent);

  int SelectedForm() const { return form_; }
  double BeamEnergy() const { return energy_; }

 protected:
  void SetupWindow() override;
  void CmOk() override {}  // Enter does nothing

 private:
  void SelectForm(int form);
  void ReadForm(int form);
  // Blanks what follows from the typed form: "-" for a refused text.
  void BlankDerived(std::string_view blank);
  void Update();

  int form_ = kResidueFormBeamPerNucleon;
  double energy_ = 0;
};

}  // namespace zefa::ui
