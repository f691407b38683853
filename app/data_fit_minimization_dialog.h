#pragma once
// TDataFitMinimizationDlg (11057): the workplace of the fit of the
// excitation-energy parameters. Shows the conditions and the local line, the
// weights, the eight parameters with their use flags and bounds, the solver's
// iteration limit and the target values; runs the initial evaluation, the fit
// (its log shown in a text window) and "Restore previous values"; saves and
// loads ".fitset" files; opens the model's settings dialogs. Modeless; the
// fit state is its own.

#include <map>
#include <optional>
#include <string>

#include "app/aa_fit.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"

namespace zefa {
class ExcitationFitModel;
}

namespace zefa::ui {

inline constexpr int kDataFitMinimizationDialog = 11057;

enum DataFitMinimizationControl : int {
  kMinEnergyFirst = 5101,  // values 5101..5103, lower 5104..5106, upper 5107..5109
  kMinSigmaFirst = 5110,   // values 5110..5112, lower 5113..5115, upper 5116..5118
  kMinFactorValue = 5119,  // value, lower, upper
  kMinTimeValue = 5122,    // value, lower, upper
  kMinFirstFlag = 5131,    // the sixteen check boxes 5131..5146
  kMinTimeUse = 5145,
  kMinSaveSettings = 5150,
  kMinLoadSettings = 5151,
  kMinEvaporationSettings = 5155,
  kMinExcitationSettings = 5156,
  kMinFitOptions = 5157,
  kMinIterations = 5161,
  kMinTargetValue = 5162,
  kMinPoints = 5163,
  kMinRestore = 5165,
  kMinShowInitial = 5166,
  kMinFit = 5168,
  kMinViewLog = 5169,
};

// Cells and check boxes of parameter 0..7.
int ParameterValueCell(int parameter);
int ParameterLowerCell(int parameter);
int ParameterUpperCell(int parameter);
int ParameterUseBox(int parameter);
int ParameterBoundBox(int parameter);

class TDataFitMinimizationDlg : public Dialog {
  Q_OBJECT

 public:
  TDataFitMinimizationDlg(QWidget* parent, ExcitationFitModel& model);
  ~TDataFitMinimizationDlg() override;

  const AAFit& Fit() const { return fit_; }
  const std::string& SettingsPath() const { return settingsPath_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void ShowConditions();
  void ShowParameterValues();
  // Shows the text of a value in its cell; TypedNumber gives the cell's number only once the
  // user typed over it, so that nothing typed changes nothing.
  void ShowCell(int id, const std::string& text);
  std::optional<double> TypedNumber(int id) const;
  void FillCells();
  // False, after telling the user, while an edit holds a refused text.
  bool ReadCells();
  void JudgeResults();
  void ReadUseFlags();
  void CmShowInitialConditions();
  void CmRunFit();
  void CmRestore();
  void CmViewLog();
  void CmModelSettings(int resourceId);
  void CmFitOptions();
  FileDialogData SettingsFileChoice() const;
  void CmSaveSettings();
  void CmLoadSettings();
  void ShowPoints();
  std::string LogPath() const;

  ExcitationFitModel& model_;
  AAFit fit_;
  std::string settingsPath_ = "AA.fitset";
  std::map<int, std::string> shown_;
};

}  // namespace zefa::ui
