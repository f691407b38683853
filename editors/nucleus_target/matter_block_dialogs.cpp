/*
 * Editing dialogs for the matter blocks of the beam line, layered so that each class adds controls
 * to the one it derives from. Edits land in the block's own material; after a change the target
 * dialog recalculates the thickness-to-range ratio and the lost beam power, and the absorbed dose
 * dialog later takes that stored power. The fusion dialog keeps its radio buttons in step with the
 * components in use, and the thickness block dialog writes the production flag on OK.
 * RegisterMatterBlockDialogs must run before the material block dialog can be opened by its
 * resource id.
 */
#include "editors/nucleus_target/matter_block_dialogs.h"

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "editors/nucleus_target/absorbed_dose_dialog.h"
#include "editors/nucleus_target/defect_dialog.h"
#include "editors/nucleus_target/thickness_calibration_dialog.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/beam_power.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "platform/ui/controls.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Shown instead of thickness / range when the range is 1e-10 or less, where the division would
// give infinity or a meaninglessly large number.
constexpr double kNoRangeRatio = 777;

void RunDefectDialog(QWidget* parent, Compound& material) { TDefectDlg(parent, material).Execute(); }

}  // namespace

// The range and power fields are optional in the dialog resource: showsRange_ is true only when
// both controls exist, so AfterChange never writes to a missing one. The block is held by
// reference and must outlive the dialog.
TTargetDlg::TTargetDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId)
    : TThicknessDlg(parent, block.Material(), block.GetLabel().c_str(), mode, resourceId),
      block_(block),
      showsRange_(FindControlById(*this, kRangeRatioText) != nullptr &&
                  FindControlById(*this, kLostPowerTarget) != nullptr) {
  // The ISOL mode sets the target to thickness 0 and the document keeps it so; a matter block
  // after the stripper of thickness 0 (a new wedge or material block is one) stands in the line
  // without effect.
  AllowZeroThickness();
  OnCommand(kDefectButton, [this] { RunDefectDialog(this, Material()); });
  // lostPower_ is read when the button is pressed, not when the handler is registered, so the dose
  // dialog gets the value of the latest AfterChange, or 0 if none was calculated.
  OnCommand(kDoseButton, [this] { TAbsorbedDoseDlg(this, Material(), lostPower_).Execute(); });
  OnCommand(kAcceptancesButton, [this] { CmAcceptance(); });
}

void TTargetDlg::SetupWindow() {
  TThicknessDlg::SetupWindow();
  ShowControl(kAcceptancesButton, false);
}

void TTargetDlg::AfterChange() {
  if (!showsRange_ || gProjectile == nullptr) return;
  // With unusable input both fields show a dash, so no figures from the previous material stay on
  // screen.
  if (!InputPossible()) {
    for (int id : {kRangeRatioText, kLostPowerTarget}) SetText(id, "-");
    return;
  }
  const Compound& material = Material();
  const double energy = gProjectile->GetEnergy();
  const double range = zefa::Range(*gProjectile, energy, material);
  const double thickness = material.GetEffectiveMassThickness();
  // An effective thickness of 5 against a range of 20 shows as 0.250; a ratio of 1 or more means
  // that the projectile stops in the material.
  SetText(kRangeRatioText, Format("%.3f", range > 1e-10 ? thickness / range : kNoRangeRatio));
  const double residual = ResidualEnergy(*gProjectile, energy, material, thickness);
  lostPower_ = LostBeamPower(energy, residual, gProjectile->GetIntensity(kKilowatt));
  SetText(kLostPowerTarget, Format("%.3g", lostPower_));
}

void TTargetDlg::CmAcceptance() {
  if (RunRegisteredBlockDialog(kAcceptancesDialog, this, block_) != kIdOk) return;
  // Results depend on the block's acceptances only when a field element follows it, so the main
  // window is told to clear calculations in that case alone.
  if (HasFieldElementDownstream(&block_, false)) Post(gMainWindowTarget, kCmClearCalculations);
  AfterChange();
}

TTargetFusionDlg::TTargetFusionDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId)
    : TTargetDlg(parent, block, mode, resourceId) {
  // The radio ids must be consecutive: component i has the id 3601 + i. One handler serves them
  // all and finds the checked one itself.
  for (int i = 0; i < kMaxComponents; ++i) OnCommand(kFirstFusionRadio + i, [this] { EvFusionComponent(); });
}

void TTargetFusionDlg::SetupWindow() {
  TTargetDlg::SetupWindow();
  ShowFusionComponents();
}

void TTargetFusionDlg::EvComponentCheck(int i) {
  // The base class goes first so that the material already knows which components are used when
  // the radios are refreshed.
  TTargetDlg::EvComponentCheck(i);
  ShowFusionComponents();
}

// The choice appears only when more than one component is used. With components 0 and 2 used and 2
// chosen for fusion, radios 0 and 2 are visible and 2 is checked; with a single component the
// whole group is hidden.
void TTargetFusionDlg::ShowFusionComponents() {
  Compound& material = Material();
  const bool several = material.UsedComponentCount() > 1;
  {
    auto quiet = SuspendNotifications();
    const int fusion = material.GetFusionComponent();
    for (int i = 0; i < kMaxComponents; ++i) {
      const bool used = material.IsComponentUsed(i);
      SetChecked(kFirstFusionRadio + i, i == fusion);
      EnableControl(kFirstFusionRadio + i, used);
      ShowControl(kFirstFusionRadio + i, several && used);
    }
    for (int id : {kFusionGroup, kFusionLabel, kFusionExplanation}) ShowControl(id, several);
  }
  EvFusionComponent();
}

void TTargetFusionDlg::EvFusionComponent() {
  // The first checked radio decides; if none is checked, the material keeps its fusion component.
  for (int i = 0; i < kMaxComponents; ++i) {
    if (IsChecked(kFirstFusionRadio + i)) {
      Material().SetFusionComponent(i);
      return;
    }
  }
}

TStripperDlg::TStripperDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId)
    : TThicknessDlg(parent, block.Material(), block.GetLabel().c_str(), mode, resourceId) {
  // A stripper of thickness 0 is no stripper: the target is then the first charge-state layer.
  AllowZeroThickness();
  OnCommand(kDefectButton, [this] { RunDefectDialog(this, Material()); });
}

TThicknessBlockDlg::TThicknessBlockDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId)
    : TTargetDlg(parent, block, mode, resourceId), mode_(mode) {
  OnCommand(kBlockSettingsButton, [this] { CmGeneralSettings(); });
  OnCommand(kRetuneButton, [this] { CmRetuneDownstream(); });
  // Ticking the box changes nothing at once: CmOk reads its state, so cancelling leaves the block
  // as it was.
  OnCommand(kReactionsBox, [] {});
}

void TThicknessBlockDlg::SetupWindow() {
  TTargetDlg::SetupWindow();
  BLOCK_Compound_CS& block = Block();
  EnableControl(kRetuneButton, HasFieldElementDownstream(&block, false));
  if (mode_ == kMaterialWithoutThickness) ShowControl(kRetuneButton, false);
  const int kind = block.GetKind();
  // For other kinds of block the box is hidden and also unchecked, so CmOk then stores false for
  // them.
  const bool reactions = kind == kMaterialBlock || kind == kWedgeBlock;
  ShowControl(kReactionsBox, reactions);
  SetChecked(kReactionsBox, reactions && block.IsProductionTarget());
}

void TThicknessBlockDlg::CmGeneralSettings() {
  if (RunRegisteredBlockDialog(kBlockSettingsDialog, this, Block()) == kIdOk) SetCaption(Block().GetLabel());
}

void TThicknessBlockDlg::CmRetuneDownstream() {
  // The named object lives until the method returns and so spans both the tuning and the question
  // whether it was refused. A refusal returns before the document is marked as modified.
  const TuningStep step;
  TuneAllFromUpstream(&Block());
  if (TuningStep::Refused()) return;  // the user was told, the line is as it was
  gDocumentModified = 1;
  Post(gMainWindowTarget, kCmRefreshSetupPanel);
}

void TThicknessBlockDlg::CmOk() {
  // Checked before anything is written, so rejected input leaves the production flag and the slits
  // alone. A production target loses its slits in both planes.
  if (!Acceptable()) return;
  const bool production = IsChecked(kReactionsBox);
  Block().SetProductionTarget(production);
  if (production) {
    Block().Plane(0).slits.Disable();
    Block().Plane(1).slits.Disable();
  }
  TThicknessDlg::CmOk();
}

TMatDlg::TMatDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId)
    : TThicknessBlockDlg(parent, block, mode, resourceId) {
  OnCommand(kCalibrationButton, [this] {
    // The defect is updated before the calibration dialog opens, since that dialog works on the
    // block, whose material must be up to date by then.
    Material().UpdateDefect();
    RunRegisteredBlockDialog(kThicknessCalibrationResource, this, Block());
  });
}

void RegisterMatterBlockDialogs() {
  RegisterBlockDialog(kMatterBlockDialog, [](QWidget* parent, BLOCK& block) {
    // The cast is unchecked: this dialog id may be used only for blocks that are
    // BLOCK_Compound_CS. A Faraday cup gets the mode without thickness, which also hides the
    // retune button.
    auto& matter = static_cast<BLOCK_Compound_CS&>(block);
    const int mode = block.GetKind() == kFaradayCupBlock ? kMaterialWithoutThickness : kMaterialFull;
    return TMatDlg(parent, matter, mode).Execute();
  });
  RegisterThicknessCalibrationDialog();
  RegisterWedgeDialog();
}

}  // namespace zefa::ui
