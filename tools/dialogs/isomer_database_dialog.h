#pragma once
// TDIDlg: the isomer database window. It shows and edits the isomeric gamma
// lines of a nucleus one record at a time; every change is written to the
// table at once, and closing rebuilds the isomer entries of the results.

#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

enum IsomerDatabaseControl : int {
  kIsomerIndexText = 16681,
  kIsomerRecordText = 16662,
  kGammaRayText = 16130,
  kGammaRayCountText = 16131,
  kIsomerPreviousButton = 16660,
  kIsomerNextButton = 16661,
  kIsomerFindButton = 16676,
  kIsomerAddButton = 16696,
  kIsomerDeleteButton = 16663,
  kIsomerStructureButton = 16695,
  kIsomerSaveButton = 16693,
};

class TDIDlg : public Dialog {
  Q_OBJECT

 public:
  // The nucleus is a copy of the given one.
  TDIDlg(QWidget* parent, const Celement& nucleus);

  const Celement& Nucleus() const { return nucleus_; }
  void done(int result) override;

 protected:
  void SetupWindow() override;
  void CmHelp() override;

 private:
  bool Writable() const;
  void ShowNucleus();
  void ShowNucleusStatics();
  // level: the gamma ray of the nucleus from 1, or kAbsentValue for the current record.
  void ShowRecords(int level);
  void ShowCurrentRecord();
  void StepRecord(int step);
  void StepNucleus(int dZ, int dN);
  void Find();
  void Add();
  void Delete();
  void Save();
  void ShowStructure();

  Celement nucleus_;
  int current_ = 0;
  int count_ = 0;
};

}  // namespace zefa::ui
