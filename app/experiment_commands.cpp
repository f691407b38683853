/*
 * Runs the edit commands for the beam, the target and the stripper. Each returns at once when its
 * global object is missing, shows a dialog, and on OK sends the main window a request about the
 * old results. The beam is edited on a copy that is assigned back on OK, while the two matter
 * blocks are handed to their dialogs directly. Target and stripper share HoldAngleTogether, which
 * carries the edited angle to the other block before that request is sent.
 */
#include "app/experiment_commands.h"

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/channel_calibration_dialogs.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "foundation/charge_state_setting.h"
#include "beamline/matter_blocks.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_target_options.h"
#include "editors/nucleus_target/transmission_statistics_dialog.h"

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

constexpr const char* kHeldAngleCaption = "See menu 'Options->Preferences'";

// With the target's and the stripper's angles held together, `to` takes the
// angle of `from` when they differ; true when it changed.
bool HoldAngleTogether(BLOCK_Compound& from, BLOCK_Compound& to) {
  // The angles are compared exactly. With the option at 1, a source at 30 and the other block at
  // 0, the other becomes 30 and the result is true; a second call finds them equal and returns
  // false, so no message repeats.
  if (gOptions->AngleTargetStripper != 1 || from.Material().GetAngle() == to.Material().GetAngle()) return false;
  to.Material().SetAngle(from.Material().GetAngle());
  return true;
}

}  // namespace

void CmBeam(QWidget* parent) {
  if (gProjectile == nullptr) return;
  Cproj projectile(*gProjectile);
  for (;;) {
    int result = 0;
    TBeamDlg dialog(parent, projectile, &gBeam, &gBeamOffset, 0, &result, true, kBeamFull);
    const int answer = dialog.Execute();
    // The dialog reports the chart pick through result, apart from its answer, so this is tested
    // before the answer. The loop then opens a new dialog on the same copy with the picked
    // nucleus. With no selected nucleus the answer alone decides.
    if (result == kTableClosed && gSelectedNucleus != nullptr) {
      Send(gMainWindowTarget, kCmChooseNucleusOnChart);
      projectile.SetNucleus(*gSelectedNucleus);
      continue;
    }
    if (answer != kIdOk) return;
    // The global projectile must hold the new values before the reset request goes out below.
    gProjectile->Assign(projectile);
    gBeamTargetChanged = true;
    gSecondaryTargetOptions.ResetSecondRectangle();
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
  // A Cancel changes nothing; after OK the held angle changes with the request that judges the results.
  if (answer != kIdOk) return;
  if (fusion) gTargetBlock->Material().MoveFusionComponentFirst();
  gBeamTargetChanged = true;
  // held can be true only when the stripper block exists, which is why the test below may use the
  // pointer unchecked. A stripper of zero thickness still takes the angle, but without a message.
  const bool held = gStripperBlock != nullptr && HoldAngleTogether(*gTargetBlock, *gStripperBlock);
  Send(gMainWindowTarget, kCmResetCalculation);
  if (held && gStripperBlock->MaterialThickness() > 0)
    User().MessageBox("Angle of stripper has been changed!", kHeldAngleCaption, mb::kIconInformation);
}

void CmStripper(QWidget* parent) {
  if (gStripperBlock == nullptr) return;
  if (TStripperDlg(parent, *gStripperBlock, kMaterialFull).Execute() != kIdOk) return;
  const bool held = gTargetBlock != nullptr && HoldAngleTogether(*gStripperBlock, *gTargetBlock);
  Send(gMainWindowTarget, kCmClearCalculations);
  if (held) User().MessageBox("Angle of target has been changed!", kHeldAngleCaption, mb::kIconInformation);
}

void RegisterExperimentDialogs() {
  RegisterMatterBlockDialogs();
  RegisterChannelCalibrationDialog();
  RegisterTransmissionStatisticsDialog();
}

}  // namespace zefa::ui
