#pragma once
// TCalibrThickDlg: the detector side of a material block. For energy loss, time
// of flight and the two positions it offers the resolution (sigma) and a button
// to the channel calibration; below them the thickness defect of the material.
// The defect changes while the user types (Cancel restores it); the resolutions
// are written on OK only; a negative time or position resolution leaves the
// stored one.

#include "editors/nucleus_target/defect_group.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK_M;
}

namespace zefa::ui {

inline constexpr int kThicknessCalibrationResource = 11035;

inline constexpr int kEnergyLossCalibrationButton = 9500;  // then TOF, X, Y
inline constexpr int kResolutionPercentRadio = 9550;
inline constexpr int kResolutionMeVRadio = 9551;
inline constexpr int kResolutionPercentEdit = 9552;
inline constexpr int kResolutionMeVEdit = 9553;
inline constexpr int kTofResolutionEdit = 9511;
inline constexpr int kXResolutionEdit = 9512;
inline constexpr int kYResolutionEdit = 9513;

class TCalibrThickDlg : public Dialog {
  Q_OBJECT

 public:
  TCalibrThickDlg(QWidget* parent, BLOCK_M& block, Ctarget& material, int resourceId = kThicknessCalibrationResource);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void EvResolutionUnitChosen();
  void CmChannelCalibration(int parameter);

  BLOCK_M& block_;
  Ctarget& material_;
  ThicknessDefectGroup defect_;
};

// Registers the dialog for the material blocks (resource 11035).
void RegisterThicknessCalibrationDialog();

}  // namespace zefa::ui
