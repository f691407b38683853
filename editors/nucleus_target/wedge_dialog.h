#pragma once
// TWedgeDlg: the matter block dialog of a wedge degrader with what only a wedge
// has: the profile kind (wedge slope, homogeneous, curved profile, custom shape)
// and slope angle, the entries to the profile dialogs, the thickness defect, the
// thicknesses at the slits around the wedge with their checks, the thickness to
// range ratio of the setting fragment, and the thickness that the field
// elements before and after the wedge call for. The block changes while the
// user works; Cancel puts back kind, angle, profiles, names, storage flags,
// polynomial and material. Its BLOCK_Wedge_Dlg record is the working copy that
// the profile dialogs share.

#include <string>

#include "beamline/wedge_block.h"
#include "editors/nucleus_target/defect_group.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "views/block_dialog_resources.h"

namespace zefa::ui {

inline constexpr int kFirstProfileKindRadio = 3642;  // wedge, homogeneous, curved, custom
inline constexpr int kWedgeAngleEdit = 3648;
inline constexpr int kWedgeAngleButton = 9580;
inline constexpr int kCurvedProfileButton = 9583;
inline constexpr int kCustomShapeButton = 9585;
inline constexpr int kCurvedProfileSource = 9582;
inline constexpr int kCustomShapeSource = 9584;
inline constexpr int kProfileMissingText = 8224;
inline constexpr int kLowerSlitText = 18724;
inline constexpr int kUpperSlitText = 18725;
inline constexpr int kLowerEdgeThickness = 18727;
inline constexpr int kUpperEdgeThickness = 18726;
inline constexpr int kEdgeThicknessUnit = 8223;
inline constexpr int kEdgeSignsError = 18723;
inline constexpr int kSlitWiderText = 8225;
inline constexpr int kFragmentStopsText = 8221;
inline constexpr int kThicknessFromOpticsButton = 13638;

// The profile dialogs, opened through the dialog registry on the wedge.
inline constexpr int kWedgeAngleDialog = 16399;
inline constexpr int kCurvedProfileDialog = 16397;
inline constexpr int kCustomShapeDialog = 16396;

// The name of a profile file that is not attached.
inline constexpr const char* kNoAttachedFile = "no attached file!";

class TWedgeDlg : public TThicknessBlockDlg {
  Q_OBJECT

 public:
  TWedgeDlg(QWidget* parent, BLOCK_Wedge& wedge, int resourceId = kWedgeDialog);

  BLOCK_Wedge_Dlg& Record() { return record_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void EvUnitChosen(int id) override;
  void EvDimensionChosen() override;
  void ThicknessChanged(int form) override;
  void AfterChange() override { UpdateProfileDisplay(); }

 private:
  void EvProfileKindChosen();
  void EvWedgeAngleEdited();
  void CmWedgeThicknessFromOptics();
  void RunProfileDialog(int resourceId);
  void UpdateProfileDisplay();
  void ShowSlitLimits();
  void ShowEdgeThicknesses();
  void ShowThicknessToRange();
  void ShowWarnings();
  void ShowUnitName();

  BLOCK_Wedge& wedge_;
  BLOCK_Wedge_Dlg record_;
  ThicknessDefectGroup defect_;
  bool displayReady_ = false;
  bool angleText_ = false;
  bool edgeSignsCorrect_ = true;
  bool fragmentPasses_ = true;
  bool slitInside_ = true;
  int kind_ = kHomogeneousShape;
  int savedKind_;
  double savedSlope_;
  std::string savedProfileName_;
  std::string savedShapeName_;
};

// Registers the wedge dialog (opened through RunBlockDialog).
void RegisterWedgeDialog();

}  // namespace zefa::ui
