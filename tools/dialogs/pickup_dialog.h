#pragma once
// TPickupDlg (resource 1088): the nucleon pick-up tool. From the pick-up
// settings of the options and a total or geometric cross section it estimates
// the production cross section and excitation window of every nucleus the beam
// reaches by picking up protons, neutrons or both from the target nucleus, and
// writes them as a CSEV file of excited initial nuclei.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/reactioncalc/pickup_channels.h"

namespace zefa {
class Fireball;
}

namespace zefa::ui {

inline constexpr int kPickupDialog = 1088;

enum PickupDialogControl : int {
  kPickupAbrasionEnergy = 12570,
  kPickupPickedEnergy = 12571,
  kPickupStartEnergy = 12572,
  kPickupWidthEdit = 12573,
  kPickupLambdaEdit = 12574,
  kPickupManualEdit = 12575,
  kPickupManualLabel = 12593,
  kPickupProtonRadio = 12581,  // .. 12583: modes 1..3
  kPickupGeometricalRadio = 12591,
  kPickupManualRadio = 12592,
  kPickupSave = 1645,
  kPickupView = 5965,
  kPickupPlotCS = 5864,
  kPickupPlotExcitation = 5865,
  kPickupFileName = 1644,
  kPickupCount = 18652,
  kPickupSum = 18654,
  kPickupMakeDefault = 10519,
};

class TPickupDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TPickupDlg(QWidget* parent);
  ~TPickupDlg() override;

  void CmCalculate();
  void CmSave();
  // The table of the pick-up mode of the options (a mode out of 1..3 reads as the nearest).
  std::vector<PickupChannel>& CurrentTable();
  const InitialSetStatistics& Statistics() const { return statistics_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { CmCalculate(); }
  void CmCancel() override;
  void CmHelp() override;

 private:
  void ReadNumber(int id, double& member);
  void ChooseMode(int mode);
  void ChooseCrossSectionMode(int mode);
  void ShowState();
  PickupSystem System() const;
  std::string CsevPath() const;

  double manualCrossSection_ = 100;
  std::array<std::vector<PickupChannel>, 3> tables_;
  InitialSetStatistics statistics_;
  std::unique_ptr<Fireball> targetFireball_;
  FileDialogData fileDialog_;
  bool fileValid_ = false, calculated_ = false, saved_ = false;
};

void RegisterPickupDialog();

}  // namespace zefa::ui
