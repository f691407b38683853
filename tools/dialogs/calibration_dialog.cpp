/*
 * Solves for the beam energy and for the target thickness from the first field element's rigidity,
 * each for its own typed charge state. The constructor copies the projectile into the shared
 * selected nucleus, and SetupWindow takes the starting charge of both cells from there. After that
 * each edit runs its own update, which reads the charge through ReadCalibrationCharge and stops
 * with a text in the answer cells when the charge is refused.
 */
#include "tools/dialogs/calibration_dialog.h"

#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/first_rigidity_calibration.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kCalibrationChargeLimit = 30;
constexpr int kCmShowCalibration = 7016;

// Without a projectile this is 0, and the charge fields then get the empty range 1..0.
int BeamZ() { return gProjectile != nullptr ? gProjectile->GetZ() : 0; }

// The typed charge state when it lies in 1..Z; else the refusal is shown in `id`.
bool ReadCalibrationCharge(Dialog& dialog, int edit, int id, int& q) {
  const std::optional<double> charge = dialog.FieldNumber(edit);
  // The cast drops any fraction, and a refused text leaves q at 0, so callers must test the result
  // before using q.
  q = charge ? static_cast<int>(*charge) : 0;
  if (charge) return true;
  dialog.SetText(id, Format("0<q<%d", BeamZ()));
  return false;
}

}  // namespace

TCalibratDlg::TCalibratDlg(QWidget* parent) : Dialog(parent, kBeamCalibrationDialog) {
  if (gSelectedNucleus != nullptr && gProjectile != nullptr) gSelectedNucleus->SetNucleus(*gProjectile);
  for (int id : {kCalibrationEnergyCharge, kCalibrationThicknessCharge}) {
    SetTextLimit(id, kCalibrationChargeLimit);
    SetNumberField(id, "Charge state", {1, static_cast<double>(BeamZ()), true, true, "", true});
  }
  OnChange(kCalibrationEnergyCharge, [this] { UpdateBeamEnergy(); });
  OnChange(kCalibrationThicknessCharge, [this] { UpdateTargetThickness(); });
  OnCommand(kCmShowCalibration, [this] {
    show();
    activateWindow();
  });
}

void TCalibratDlg::SetupWindow() {
  const int q = gSelectedNucleus != nullptr ? gSelectedNucleus->GetQ() : BeamZ();
  SetText(kCalibrationEnergyCharge, Format("%02i", q));
  SetText(kCalibrationThicknessCharge, Format("%02i", q));
  UpdateBeamEnergy();
  UpdateTargetThickness();
}

void TCalibratDlg::CmHelp() { OpenHelpContext(kCmBeamCalibrations); }

void TCalibratDlg::UpdateBeamEnergy() {
  int q = 0;
  if (!ReadCalibrationCharge(*this, kCalibrationEnergyCharge, kCalibrationEnergyValue, q)) return;
  SetText(kCalibrationEnergyValue, Format("%.3f", BeamEnergyFromFirstRigidity(q)));
}

void TCalibratDlg::UpdateTargetThickness() {
  int q = 0;
  if (!ReadCalibrationCharge(*this, kCalibrationThicknessCharge, kCalibrationThicknessValue, q)) {
    // The helper has written its refusal only into the thickness cell; without this line the
    // micron cell would keep the answer for the previous charge.
    SetText(kCalibrationMicronValue, "Error");
    return;
  }
  const double thickness = TargetThicknessFromFirstRigidity(q);
  if (thickness < 0 || gTargetBlock == nullptr) {  // the selected energy is above the beam's
    SetText(kCalibrationThicknessValue, "---");
    SetText(kCalibrationMicronValue, "---");
    return;
  }
  SetText(kCalibrationThicknessValue, Format("%.3f", thickness));
  // The factor 10 gives microns for a thickness in mg/cm2 and a density in g/cm3: 2.7 mg/cm2 at
  // 2.7 g/cm3 is 0.001 cm, or 10 microns.
  SetText(kCalibrationMicronValue, Format("%.3f", thickness / gTargetBlock->Material().GetDensity() * 10));
}

}  // namespace zefa::ui
