#pragma once
// TAccDlg: everything that limits the beam transversely at one block (resource
// 6096): the angular acceptance of an optical block (half-angles, shape, use),
// the apertures (outer bounds of the two slit ranges, shape, use) and the
// slits (edges inside the bounds, shape, joint or separate, use, shown). Slits
// of a matter block stand before it, those of any other block after it.
//
// Bounds and edges are edited in place (other views see them at once) and
// restored by Cancel; everything else is written on OK. Matter blocks have no
// angular acceptance: OK clears their use flags. Opened on a stripper, wedge
// or rotation block, the dialog closes at once and changes nothing.

#include <QTimer>

#include "beamline/momentum_acceptance.h"
#include "beamline/slit_range.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
class BLOCK_Optic;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kAcceptancesDialogResource = 6096;

class TAccDlg : public Dialog {
  Q_OBJECT

 public:
  TAccDlg(QWidget* parent, BLOCK& block, int resourceId = kAcceptancesDialogResource);

  // One tick of the slider tracking (every 300 ms): the first slider whose
  // position differs from its edge moves that edge.
  void TrackSliders();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  SlitRange& Range(int plane) const;

  void RefreshPlane(int plane);
  void JointChanged(int plane);
  void SlitsUsedChanged(int plane);
  void AngularUseChanged(int plane);
  void AngularShapeChanged();
  void HalfAngleChanged(int plane);
  void ConvertAngles();
  void ShowSolidAngle();
  // The limit and edge buttons: asks the value and applies it.
  void EditLimit(int button);
  // True when the elliptical settings of a frame are consistent; else tells the user.
  bool EllipseConsistent(bool ellipse, bool first, bool second, const char* frame);
  int SliderPosition(int plane, int slider) const;
  void SetSliderPosition(int plane, int slider, double value);

  BLOCK& block_;
  BLOCK_Optic* optical_;
  BlockAperture working_;
  SlitRange savedX_;
  SlitRange savedY_;
  LineDispersions dispersions_;
  double halfAngle_[2];
  int angularShape_ = 1;
  bool slitsUsed_[2];
  bool angularUsed_[2];
  QTimer* tracking_;
};

}  // namespace zefa::ui
