#pragma once
// TSecondaryTargetDlg (resource 1086): how fragments made in the matter blocks
// after the target are calculated (gSecondaryTargetOptions): the dimension of
// the distributions, whether produced fragments react again, the kinematics
// method, the rate threshold of a parent-daughter link and the chart
// rectangle of the daughters, given by two corner nuclei. OK stores and, with
// more than the target as matter block, refreshes the main window (26203,
// 26208); Cancel changes nothing.

#include "foundation/charge_state_setting.h"
#include "platform/ui/dialog.h"
#include "settings/secondary_target_options.h"

namespace zefa::ui {

inline constexpr int kProductionInMatterDialog = 1086;
inline constexpr int kCmProductionInMatter = 22904;

enum ProductionInMatterControl : int {
  kPimPoints16 = 12511,
  kPimPoints8 = 12512,
  kPimReuseYes = 12521,
  kPimReuseNo = 12522,
  kPimMethodFirst = 12531,  // Distribution, Gaussian, Dispersion
  kPimThreshold = 12550,
  kPimFirstCorner = 12560,
  kPimSecondCorner = 12561,
  kPimZmin = 12562,
  kPimZmax = 12563,
  kPimNmin = 12564,
  kPimNmax = 12565,
  kPimAccurate = 12540,
  kPimFast = 12541,
  kPimStatistics = 12551,
  kPimMakeDefault = 5663,
};

inline constexpr int kPimMethodCount = 3;
// The options-file group of section "SecTarget".
inline constexpr unsigned kSecondaryTargetOptionGroup = 27;

class TSecondaryTargetDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSecondaryTargetDlg(QWidget* parent, int resourceId = kProductionInMatterDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void ShowSettings(int points, bool reuse, int method);
  void MethodChanged();
  void ChooseCorner(int which);
  void ShowRectangle();
  int Method() const;
  // The rectangle spanned by the two corners.
  NucleusRange Rectangle() const;

  Creglage corners_[2];
};

}  // namespace zefa::ui
