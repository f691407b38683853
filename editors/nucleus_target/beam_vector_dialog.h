#pragma once
// TBeamOptimumDlg: edits the beam vector of the optics optimisation in mm or cm.
// The caller's record always holds mm; it changes only on OK.

#include "beamline/beam.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kBeamVectorDialog = 1092;

class TBeamOptimumDlg : public Dialog {
  Q_OBJECT

 public:
  TBeamOptimumDlg(QWidget* parent, BEAM& beam, int resourceId = kBeamVectorDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ChangeLengthUnit();

  BEAM& caller_;
  BEAM copy_;
};

}  // namespace zefa::ui
