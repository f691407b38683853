#pragma once
// TCSDlg (resource 1017, "Enter/Read a Cross-section value"): the production
// cross sections the models give for one nucleus under a chosen mechanism,
// and the user cross section of that nucleus in gUserCrossSections: enter
// it (within kUserCrossSectionRange), delete it, delete all, or attach a
// differential cross section (two-body reaction, resource 17488; one whose
// integral lies outside that range is refused with a message). Every change goes to the store at once and is
// announced to the main window (26204, 26208). While the dialog exists
// gCrossSectionDialogOpen is set and gAbrasionAblationCrossSectionMode is 0
// (ISOL main mechanism) or 2; every way out puts back 0 and 1.

#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa {
// Set while the cross-section value dialog is open.
inline int gCrossSectionDialogOpen = 0;
// How the abrasion-ablation cross section is taken (1 outside the dialog).
inline int gAbrasionAblationCrossSectionMode = 1;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kCrossSectionValueDialog = 1017;
inline constexpr int kCmUserCrossSections = 18854;

enum CrossSectionValueControl : int {
  kCsValueReaction = 679,
  kCsValueMechanismList = 683,
  kCsValueLineLabelFirst = 5670,
  kCsValueLineValueFirst = 5660,
  kCsValueLineUnitFirst = 5680,
  kCsValuePreference = 680,
  kCsValueCountAll = 1678,
  kCsValueCountAllIntegral = 1679,
  kCsValueCountAllDifferential = 1680,
  kCsValueCountThis = 1681,
  kCsValueCountThisIntegral = 1682,
  kCsValueCountThisDifferential = 1683,
  kCsValueCell = 677,
  kCsValueUnit = 5688,
  kCsValueInput = 675,
  kCsValueDifferential = 676,
  kCsValueDifferentialFile = 678,
  kCsValueDelete = 681,
  kCsValueDeleteAll = 682,
};

inline constexpr int kCsValueLineCount = 6;

class TCSDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TCSDlg(QWidget* parent, Celement& nucleus, int resourceId = kCrossSectionValueDialog);
  ~TCSDlg() override;

  int SelectedReaction() const { return reaction_; }
  int ModelLineCount() const { return lineCount_; }

 protected:
  void SetupWindow() override;
  void OnNucleusValid() override;
  void CmOk() override {}
  void done(int result) override;

 private:
  void SetupModelLines();
  void RefreshEntry();
  void ReactionChosen();
  void InputIntegral();
  void DeleteCurrent();
  void DeleteAll();
  void InputDifferential();
  void Notify();

  int reaction_ = 0;
  int lineCount_ = 0;
};

}  // namespace zefa::ui
