#pragma once
// TCurvedDlg: the curved profile of a wedge: a plate of constant thickness e0
// bent so that along the beam it is as thick as a plain wedge of the angle in
// use (the scan's achromatic or monochromatic angle, a typed angle, or the
// current profile's). The calculated profile becomes the current one on "Make
// it as Current"; the current one is kept in the document or in an attached
// profile file (folder gDegraderFolder, name gWedgeProfileFile) and becomes the
// block's on OK. Scan state 1 at start: the scan runs on Run or Calculate.

#include <memory>

#include "editors/nucleus_target/profile_storage_dialog.h"

namespace zefa::ui {

inline constexpr int kCurvedProfileDialogId = 16397;

// Profile modes: the angle in use comes from the scan, the user or the current profile.
enum CurvedProfileMode : int {
  kAchromaticMode = kFirstProfileMode,
  kMonochromaticMode = 1,
  kUserMode = 2,
  kCurrentMode = kCurrentProfileMode
};

class TCurvedDlg : public TProfileStorageDlg {
  Q_OBJECT

 public:
  TCurvedDlg(QWidget* parent, BLOCK_Wedge_Dlg& record);

  const CurvedProfile& Current() const { return current_; }
  const CurvedProfile& Calculated() const { return calculated_; }
  int Mode() const { return mode_; }
  double AngleInUse() const { return angleInUse_; }
  double Height() const { return height_; }
  double E0() const { return e0_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void UpdateControls() override;
  void EvAngleEdited() override;

 private:
  void CmCalculate() override;
  // The thickness along the beam and the height against x, the slit opening marked.
  void CmPlot() override;
  void CmMakeCurrent() override;
  void TakeParameters() override;
  void SetHeaderLines();

  CurvedProfile current_;
  CurvedProfile calculated_;
  double e0_ = 0;
  double height_ = 50;
  double userAngle_ = 0;
  double angleInUse_ = 0;
  double currentAngle_ = -777;
};

// Registers the wedge-angle, curved-profile and custom-shape dialogs by their resource ids
// (run on a wedge from the wedge dialog, which lends its working record).
void RegisterWedgeProfileDialogs();

}  // namespace zefa::ui
