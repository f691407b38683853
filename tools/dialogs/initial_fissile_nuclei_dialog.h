#pragma once
// T_InitFN_AF_Dlg (resource 11582): the initial-fissile-nuclei analyser. For
// one final fission fragment it runs the search of the core (stage I: the
// fissile nuclei of the region; stage II: those that feed the fragment), shows
// the results in the chosen statistics, writes the detailed output and the
// log, runs the batch over a Z-N list and opens the five plots.
// TIFNlistDlg (resource 17395) chooses the Z-N list of the batch.

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace zefa::ui {

inline constexpr int kZnListDialog = 17395;

enum InitialFissileNucleiControl : int {
  kIfnReactionText = 3800,
  kIfnZbCoefCell = 3833,
  kIfnNbCoefCell = 3834,
  kIfnZstopText = 3835,
  kIfnNstopText = 3836,
  kIfnCalculateAll = 3817,
  kIfnCalculateOne = 3818,
  kIfnCalculateTwo = 3819,
  kIfnFissionProperties = 3385,
  kIfnEvaporationSettings = 16784,
  kIfnPrefragmentExcitation = 4375,
  kIfnFragmentButton = 34385,
  kIfnCoulombFissionBox = 34374,
  kIfnThresholdCell = 34389,
  kIfnOnePoint = 34387,
  kIfnThreePoints = 34388,
  kIfnStatisticsRadio = 34352,  // 34352..34354: mean, most probable, median
  kIfnStatisticsLegend = 34355,
  kIfnRegionTotal = 34396,
  kIfnRegionCount = 34397,
  kIfnUsedCount = 34398,
  kIfnFissileExcitationText = 34336,
  kIfnFissileZText = 34337,
  kIfnFissileNText = 34338,
  kIfnGatedCSText = 34380,
  kIfnFragmentExcitationText = 34381,
  kIfnVelocityText = 34382,
  kIfnNucleonsText = 34383,
  kIfnRegionPlot = 34399,
  kIfnGatedPlot = 34390,
  kIfnExcitationPlot = 34391,
  kIfnVelocityPlot = 34392,
  kIfnNucleonsPlot = 34393,
  kIfnDetailedBox = 34330,
  kIfnDetailedName = 34331,
  kIfnDetailedBrowse = 34332,
  kIfnDetailedShow = 34333,
  kIfnLogBox = 34373,
  kIfnLogName = 34370,
  kIfnLogBrowse = 34371,
  kIfnLogShow = 34372,
  kIfnListButton = 34341,
  kIfnBatchButton = 34342,
  kIfnShowEachRunBox = 34340,
  kIfnMakeDefault = 10519,
};

class T_InitFN_AF_Dlg : public Dialog {
  Q_OBJECT

 public:
  // resourceId 0 takes 11582.
  T_InitFN_AF_Dlg(QWidget* parent, const Celement& finalFragment, int resourceId = 0);

  InitialFissileNucleiSearch& Search() { return search_; }
  int ListRows() const { return listRows_; }
  // Stage I, stage II, the batch (buttons 3818, 3819, 34342).
  void CalculateOne();
  void CalculateTwo();
  void RunBatch();
  // The results, their statistics texts and the buttons that the state enables.
  void ShowResults();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void ReadCoefficients();
  void ReadThreshold();
  void ChooseStatistics(int statistics);
  void ChoosePoints(bool three);
  void ChooseFragment();
  void RunSettingsDialog(int resourceId);
  // A save dialog for a result file; the choice holds until the next rebuild of the name.
  void BrowseResultFile(FileDialogData& data, std::string& path);
  void ChooseList();
  void ShowFileNames();
  void ShowListState();
  // State 2 goes back to 1 (a changed threshold, points, statistics or file).
  void RecountWhenDone();

  InitialFissileNucleiSearch search_;
  double savedZb_ = 0, savedNb_ = 0, savedThreshold_ = 0;
  int listRows_ = -1;
  FileDialogData detailedDialog_, logDialog_;
};

class TIFNlistDlg : public Dialog {
  Q_OBJECT

 public:
  // rows receives the rows of the chosen list on OK.
  TIFNlistDlg(QWidget* parent, int& rows, int resourceId = kZnListDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ShowList();
  void OpenFile();

  int& rows_;
  std::string path_;
  bool hasFile_ = false;
  int count_ = 0;
};

void RegisterInitialFissileNucleiDialog();

}  // namespace zefa::ui
