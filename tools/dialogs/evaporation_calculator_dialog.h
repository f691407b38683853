#pragma once
// TEvaporationDlg (resource 22000): the evaporation calculator. It runs one
// de-excitation cascade for an excited nucleus, the beam's prefragments or a
// CSEV file of excited nuclei, shows the run's totals and the channels into
// and out of the final nucleus edited in its choose-nucleus part, writes the
// chosen result files and opens the plots and the decay-channel analysis.

#include <array>
#include <memory>
#include <string>

#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "platform/ui/file_dialogs.h"
#include "reactions/csev_file.h"
#include "tools/reactioncalc/evaporation_calculator.h"
#include "tools/reactioncalc/evaporation_charts.h"

namespace zefa {
class ManagementAbrationAblation;
}

namespace zefa::ui {

inline constexpr int kEvaporationCalculatorDialog = 22000;

// The first ids of the rows of controls, counted on by mode or channel.
inline constexpr int kEvapModeRadio = 22115;    // 22115..22117: modes 0..2
inline constexpr int kEvapChannelHead = 26161;  // 26161..26170
inline constexpr int kEvapParentRow = 22120;    // 22120..22129, sum 22130, nucleus 22131
inline constexpr int kEvapDaughterRow = 22140;  // 22140..22149, sum 22150, nucleus 22151
inline constexpr int kEvapSumRow = 22160;       // 22160..22169, initial 22170, residue 22171

enum EvaporationCalculatorControl : int {
  kEvapInitialButton = 22110,
  kEvapInitialName = 22111,
  kEvapUpperEdit = 22114,
  kEvapLowerEdit = 22113,
  kEvapCrossSectionEdit = 22112,
  kEvapGaussianRadio = 22193,
  kEvapRectangleRadio = 22194,
  kEvapLastZEdit = 22119,
  kEvapResidueCS = 22180,
  kEvapInitialCS = 22181,
  kEvapInitialCSLabel = 28193,
  kEvapInitialCSUnit = 28192,
  kEvapNucleiCount = 22182,
  kEvapMeanExcitation = 22183,
  kEvapTemperature = 14012,
  kEvapFissionExcitation = 22407,
  kEvapFissionExcitationLabel = 22406,
  kEvapThreshold = 22185,
  kEvapThresholdWarning = 22184,
  kEvapSeparation = 22159,
  kEvapBarrier = 22191,
  kEvapEpax = 22188,
  kEvapEpaxUnit = 22189,
  kEvapEpaxLabel = 22190,
  kEvapCalculate = 23117,
  kEvapSettings = 22187,
  kEvapResiduePlot = 22118,
  kEvapTemperaturePlot = 14013,
  kEvapExcitationPlot = 22109,
  kEvapFissionPlot = 22408,
  kEvapFissionExcitationPlot = 22409,
  kEvapBreakupPlot = 22410,
  kEvapPrefragmentPlot = 23118,
  kEvapDecayChannels = 22411,
  kEvapFissileNuclei = 23119,
  kEvapHelpAbrasion = 23115,
  kEvapHelpFissile = 23116,
};

// The three result files: cross sections, parent-daughter references, fission.
struct EvaporationFileRow {
  int box, name, browse, show;
};
inline constexpr std::array<EvaporationFileRow, 3> kEvapFileRows = {
    {{22103, 22100, 22101, 22102}, {22108, 22105, 22106, 22107}, {22401, 22402, 22403, 22404}}};

class TEvaporationDlg : public TCNSDlg {
  Q_OBJECT

 public:
  // settingNucleus: the final nucleus to start from (gSettingNucleus).
  TEvaporationDlg(QWidget* parent, Celement& settingNucleus);
  ~TEvaporationDlg() override;

  // Runs the cascade of the current settings (CALCULATE, Enter).
  void CmCalculate();
  void ShowResults();

  ManagementAbrationAblation* Run() const { return run_.get(); }
  bool Calculated() const { return calculated_; }
  // Results made outdated by a caller that ran its own cascades.
  void MarkOutdated();
  int InitialMode() const { return mode_; }
  const Celement& InitialNucleus() const { return initial_; }
  void SetInitialNucleus(const Celement& nucleus) { initial_ = nucleus; }
  const Celement& FinalNucleus() const { return EditedNucleus(); }
  double LastZ() const { return lastZ_; }
  const EvaporationResultNames& ResultNames() const { return names_; }
  const InitialSetStatistics& FileStatistics() const { return fileStatistics_; }
  // The three note lines of the calculator's plot windows.
  std::array<std::string, 3> SummaryNotes() const;

 protected:
  void SetupWindow() override;
  void CmOk() override { CmCalculate(); }
  void CmHelp() override;
  void OnNucleusValid() override { ShowResults(); }

 private:
  void ShowMode();
  void ShowFileRows();
  void ShowFinalNucleus(ManagementAbrationAblation& run);
  void MakeResultFileNames(bool renaming);
  // A CSEV run with renaming may replace the user's files of those names only when asked.
  bool MayReplaceResultFiles();
  void ReadInputs();
  void ChooseMode(int mode);
  void ChooseShape();
  void ChooseInitialNucleus();
  void RunSettings();
  void BrowseResultFile(int file);
  void ShowResultFile(int file);
  bool ChannelOn(int k) const;
  std::string& ResultName(int file);
  void StartRun();

  Celement initial_;
  int mode_ = kEvaporateExcitedNucleus;
  double upper_ = 0, lower_ = 0, crossSection_ = 0, lastZ_ = 0;
  int shape_ = 0;
  std::unique_ptr<ManagementAbrationAblation> run_;
  bool calculated_ = false;
  bool fissionOn_ = false;
  InitialSetStatistics fileStatistics_;
  EvaporationResultNames names_;
  std::array<FileDialogData, 3> fileDialogs_;
};

// The caption of the calculator's messages, with the product's name.
const std::string& EvaporationAttentionCaption();

void RegisterEvaporationCalculator();

}  // namespace zefa::ui
