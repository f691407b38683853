#pragma once
// T_TW_Dlg: the settings of the target-and-wedge scan in gTargetWedgeSettings:
// the mode ("Target & Wedge" or "Wedge & Wedge"), the block whose value is
// kept, the wedges scanned, the thickness grid, the wedge-shape rule, the
// weights of the combined value, the rectangle of nuclei and the log file.
// The grid cells are read into the record while the user types; "Make
// Analysis" (OK) orders the ranges and reads the rest. Cancel puts back only
// the mode and the first wedge. Registered in the dialog registry as 11054;
// the nucleus it is opened on is the setting fragment of the scan.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
class Ccalc;
class BLOCK_Wedge;
}

namespace zefa::ui {

inline constexpr int kTargetWedgeDialog = 11054;

enum TargetWedgeControl : int {
  kTwReactionText = 9220,
  kTwTargetWedgeRadio = 19232,
  kTwWedgeWedgeRadio = 19233,
  kTwKeepList = 9201,
  kTwFirstWedgeList = 9202,
  kTwSecondWedgeList = 9203,
  kTwFirstWedgeLabel = 19210,
  kTwSecondWedgeLabel = 19211,
  kTwFirstWedgeKind = 19217,
  kTwSecondWedgeKind = 19218,
  kTwFirstRowLabel = 19215,
  kTwSecondRowLabel = 19216,
  kTwFirstRowMin = 19203,  // min, max, points
  kTwSecondRowMin = 9206,  // min, max, points
  kTwMinMaxButton = 9209,
  kTwCalculateAngleRadio = 19220,
  kTwScaleAngleRadio = 19221,
  kTwFirstWeightEdit = 9231,  // WI, WP, WIP
  kTwProtonsEdit = 9215,
  kTwNeutronsEdit = 9216,
  kTwPrimaryBeamBox = 9221,
  kTwLogNameText = 9217,
  kTwBrowseButton = 9218,
  kTwMakeDefaultBox = 10519,
  kTwErrorText = 9219,
};

// The enabled wedge blocks after the stripper, in line order.
std::vector<BLOCK_Wedge*> ScanWedges();
// The kind of a wedge as the dialog shows it: "Wedge-Achr", "Homogns", ...
std::string WedgeKindText(const BLOCK_Wedge& wedge);

class T_TW_Dlg : public Dialog {
  Q_OBJECT

 public:
  // chargeSearch: the charge-state combination of maximum rate is searched,
  // so no block keeps its value.
  T_TW_Dlg(QWidget* parent, bool chargeSearch, int resourceId = kTargetWedgeDialog);

  // The thickness beyond which a thicker target adds nothing, for the nucleus
  // with the present target (MaxUsefulTargetThickness unless replaced).
  using ThicknessLimit = std::function<double(const Ccalc&)>;
  void SetThicknessLimit(ThicknessLimit limit) { thicknessLimit_ = std::move(limit); }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

 private:
  void CmCalculateMinMax();
  void CmBrowse();
  void CmWedgeSelected();
  void CmModeChanged();
  void NameThicknessCells(int mode);
  void ReadThicknessCells();
  void FillThicknessCells();
  void ShowWedgeKinds();
  void ShowLogFileName();
  // The "@last block" question for the first wedge: false keeps the dialog open.
  bool FirstWedgeHasLastBlock();

  bool chargeSearch_;
  ThicknessLimit thicknessLimit_;
  int savedWedge1Index_ = 0;
  int savedMode_ = 0;
  int wedgeCount_ = 0;
};

// Registers the dialog as 11054: run on the nucleus (the scan's fragment),
// with the charge-state search flag of gTargetWedgeSettings.
void RegisterTargetWedgeDialog();

}  // namespace zefa::ui
