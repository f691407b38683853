#pragma once
// TDBDlg: the nuclide property database window. It shows and edits one
// nucleus in two stores: the nuclide table (record by record) and the user's
// mass-excess file (the mass excess only, the rest computed from it). Each
// change asks the main window to judge the calculated results.

#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"
#include "tools/nucleardata/nuclide_record.h"

namespace zefa::ui {

enum NuclideDatabaseControl : int {
  kStoreCombo = 16667,
  kUnitCombo = 16683,
  kHalfLifeLabel = 16668,
  kHalfLifeErrorLabel = 26671,
  kElementNameText = 26670,
  kDatabaseIndexText = 16681,
  kHintText = 16697,
  kRecordNumberText = 16662,
  kPreviousRecordButton = 16660,
  kNextRecordButton = 16661,
  kFindButton = 16676,
  kAddRecordButton = 16696,
  kDeleteRecordButton = 16663,
  kShowStructureButton = 16695,
  kSaveButton = 16693,
  kCalculationsButton = 16664,
  kDiscoveryButton = 16666,
};

inline constexpr int kDatabaseStore = 0;
inline constexpr int kUserStore = 1;

class TDBDlg : public Dialog {
  Q_OBJECT

 public:
  // The nucleus is a copy of the given one.
  TDBDlg(QWidget* parent, const Celement& nucleus);

  const Celement& Nucleus() const { return nucleus_; }

 protected:
  void SetupWindow() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  bool UserMode() const { return mode_ == kUserStore; }
  bool Writable() const;
  void StoreSwitch();
  void UnitLabels();
  // positioned: the table's current record is the nucleus's (record navigation).
  void Refresh(bool positioned = false);
  void ShowDatabaseValues(bool positioned);
  void ShowUserValues();
  void ShowCellStates();
  void RefreshMassExcess();
  void MassExcessEdited();
  void StoreUserMassExcess(double value, double error, int tag);
  // false when the user cancelled the action.
  bool SaveQuestion();
  void JudgeResults();
  void Save();
  void SaveUser();
  void SaveDatabase();
  void Add();
  void DeleteUserValue();
  void StepRecord(int step);
  void StepNucleus(int dZ, int dN);
  void Find();
  void ShowStructure();
  void OpenCalculations();
  void OpenDiscovery();

  Celement nucleus_;
  int mode_ = kDatabaseStore;
  bool fromUserFile_ = false;
  bool modified_ = false;
  bool found_ = false;
  // The database record as the window showed it last: its cells and its text,
  // so that Save writes only what was edited and sees another program's change.
  NuclideRecordCells shownCells_;
  std::string shownRecord_;
  double previousExcess_ = kAbsentValue;
  double previousError_ = kAbsentValue;
};

}  // namespace zefa::ui
