/*
 * Each way of choosing a slope, by Fix button or by typing, goes straight into the working wedge,
 * so the constructor saves the opening slope for CmCancel to put back.
 */
#include "editors/nucleus_target/curved_wedge_dialog.h"

#include "platform/ui/cell_numbers.h"
#include "engine/wedge_angles.h"

namespace zefa::ui {

TCurvedWedgeDlg::TCurvedWedgeDlg(QWidget* parent, BLOCK_Wedge_Dlg& record)
    : TCurvedBaseDlg(parent, kWedgeAngleDialogId, record, 0), savedSlope_(record.wedge->GetWedgeAngle()) {
  for (int id = kFixScanAchromatic; id < kFixScanAchromatic + 4; ++id) OnCommand(id, [this, id] { CmFix(id); });
}

void TCurvedWedgeDlg::SetupWindow() {
  TCurvedBaseDlg::SetupWindow();
  ShowSlope();
  for (int k = 0; k < 3; ++k) EnableControl(kFirstAngleModeRadio + k, false);
  EvPlaneChanged();
  ShowAngleMode();
}

void TCurvedWedgeDlg::ShowAngleMode() {
  for (int k = 0; k < 3; ++k) SetChecked(kFirstAngleModeRadio + k, wedge_.wantedProfile == k);
}

void TCurvedWedgeDlg::ShowSlope() {
  // Silent, so that this write is not taken for typing, which would switch the mode to 2.
  auto quiet = SuspendNotifications();
  SetText(kProfileAngleEdit, TidyNumber("%.4f", wedge_.GetWedgeAngle()));
}

void TCurvedWedgeDlg::CmFix(int id) {
  // The four ids are two pairs: offset 3 gives k = 1 and fromScan false, the monochromatic formula
  // angle.
  const int k = (id - kFixScanAchromatic) % 2;
  const bool fromScan = id < kFixScanAchromatic + 2;
  double angle = fromScan ? (k == 0 ? record_.scanAchromatic : record_.scanMonochromatic)
                          : (k == 0 ? record_.formulaAchromatic : record_.formulaMonochromatic);
  // An angle that was not found becomes slope 0, so the marker value never reaches the wedge.
  if (angle == kNoWedgeAngle) angle = 0;
  wedge_.wantedProfile = k;
  ShowAngleMode();
  record_.slope = angle;
  wedge_.SetWedgeAngle(angle);
  ShowSlope();
}

void TCurvedWedgeDlg::EvAngleEdited() {
  wedge_.wantedProfile = 2;
  ShowAngleMode();
  wedge_.SetWedgeAngle(CellDouble(Text(kProfileAngleEdit)));
}

void TCurvedWedgeDlg::CmCancel() {
  TCurvedBaseDlg::CmCancel();
  wedge_.SetWedgeAngle(savedSlope_);
}

}  // namespace zefa::ui
