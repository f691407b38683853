#pragma once
// TCurvedWedgeDlg: the slope of a plain wedge. Shows the achromatic and
// monochromatic angles of the scan (run on every change) and of the formulae;
// "Fix" takes one of them as the wedge's slope and angle mode, typing an angle
// makes the mode user-defined. Cancel also puts back the slope.

#include "editors/nucleus_target/curved_base_dialog.h"

namespace zefa::ui {

inline constexpr int kWedgeAngleDialogId = 16399;
inline constexpr int kFirstAngleModeRadio = 16365;  // achromatic, monochromatic, user-defined
inline constexpr int kFixScanAchromatic = 16380;    // then scan monochromatic, formula achromatic, formula monochromatic

class TCurvedWedgeDlg : public TCurvedBaseDlg {
  Q_OBJECT

 public:
  TCurvedWedgeDlg(QWidget* parent, BLOCK_Wedge_Dlg& record);

 protected:
  void SetupWindow() override;
  void CmCancel() override;
  void EvAngleEdited() override;

 private:
  void CmFix(int id);
  void ShowAngleMode();
  void ShowSlope();

  double savedSlope_;
};

}  // namespace zefa::ui
