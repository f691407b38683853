#include "app/experiment_commands.h"

#include "app/command_ids.h"
#include "beamline/beam_line.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/transmission_statistics_dialog.h"

namespace zefa::ui {

namespace {

constexpr int kAbrasionAblationMethod = 0;
constexpr int kTableClosed = 2;

// Mechanisms 1 to 7, and fragmentation by abrasion-ablation, use a fusion component.
bool UsesFusionComponent() {
  const int mechanism = gOptions->MainMechanism;
  return (mechanism >= 1 && mechanism <= 7) ||
         (mechanism == kProjectileFragmentation && gOptions->CrossSectionMethod == kAbrasionAblationMethod);
}

}  // namespace

void CmBeam(QWidget* parent) {
  if (gProjectile == nullptr) return;
  Cproj projectile(*gProjectile);
  for (;;) {
    int result = 0;
    TBeamDlg dialog(parent, projectile, &gBeam, &gBeamOffset, 0, &result, true, kBeamFull);
    const int answer = dialog.Execute();
    if (result == kTableClosed && gSelectedNucleus != nullptr) {
      Send(gMainWindowTarget, kCmChooseNucleusOnChart);
      projectile.SetNucleus(*gSelectedNucleus);
      continue;
    }
    if (answer != kIdOk) return;
    gProjectile->Assign(projectile);
    if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(projectile);
    Send(gMainWindowTarget, kCmResetCalculation);
    return;
  }
}

void CmTarget(QWidget* parent) {
  if (gTargetBlock == nullptr) return;
  const bool fusion = UsesFusionComponent();
  const int answer = fusion ? TTargetFusionDlg(parent, *gTargetBlock, kMaterialFull).Execute()
                            : TTargetDlg(parent, *gTargetBlock, kMaterialFull).Execute();
  if (answer != kIdOk) return;
  if (fusion) gTargetBlock->Material().MoveFusionComponentFirst();
  gBeamTargetChanged = true;
  Send(gMainWindowTarget, kCmResetCalculation);
}

void CmStripper(QWidget* parent) {
  if (gStripperBlock == nullptr) return;
  if (TStripperDlg(parent, *gStripperBlock, kMaterialFull).Execute() == kIdOk)
    Send(gMainWindowTarget, kCmClearCalculations);
}

void RegisterExperimentDialogs() {
  RegisterMatterBlockDialogs();
  RegisterTransmissionStatisticsDialog();
}

}  // namespace zefa::ui
