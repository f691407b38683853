/*
 * Moves the analysis settings between a dialog's controls and the program-wide records, for
 * dialogs that share these controls. The Show functions fill controls from the records and the
 * Read functions go the other way, leaving a record alone when its field yields no number. Changes
 * to the conditions or the local line end in ShowAnalysisConditions, which keeps the OK button in
 * step with them.
 */
#include "app/analysis_dialog_parts.h"

#include <optional>

#include "app/data_fit_conditions.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialogs.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"

namespace zefa::ui {

void ShowAnalysisConditions(Dialog& dialog) {
  if (!dialog.IsReady()) return;
  // 0 means that every condition holds; another value selects the error text and disables OK.
  const int failing = FailingAnalysisCondition();
  dialog.EnableControl(kIdOk, failing == 0);
  dialog.SetText(kAnalysisErrorLine, AnalysisConditionError(failing));
  dialog.ShowControl(kAnalysisErrorLine, failing != 0);
  dialog.SetText(kAnalysisLineText, LocalLineText());
}

void MakeAnalysisConditionsFromDialog(Dialog& dialog) {
  MakeAnalysisConditions();
  Send(gMainWindowTarget, kCmResetCalculation);
  ShowAnalysisConditions(dialog);
}

bool ChangeLocalLine(Dialog& dialog) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  TPlotCS2Dlg lineDialog(&dialog, type, range, kLocalLineDialog);
  type.axisMarker = kNoAxisChoice;
  if (lineDialog.Execute() != kIdOk) return false;
  NormalizeLocalLine();
  // Copied after the normalising, so both copies hold the adjusted value.
  gLocalLineValue2 = gLocalLineValue;
  ShowAnalysisConditions(dialog);
  return true;
}

void ShowLastZ(Dialog& dialog) {
  // Limits the stored value itself, not just the text shown.
  gAbrasionAblationLastZ = LimitedLastZ(gAbrasionAblationLastZ);
  dialog.SetText(kAnalysisLastZ, Format("%d", gAbrasionAblationLastZ));
}

void SetAnalysisNumberFields(Dialog& dialog) {
  dialog.SetNumberField(kAnalysisLastZ, "Calculate down to Z", kCountRange);
  const char* const weights[] = {"Local Chi2 weight", "Local LoD weight", "Global Chi2 weight", "Global LoD weight"};
  // The weight fields have consecutive ids in the order of the weights array, the order
  // ScoreAAFitBox uses.
  for (int k = 0; k < 4; ++k) dialog.SetNumberField(kAnalysisWeightFirst + k, weights[k], kNonNegativeRange);
}

void ReadLastZ(const Dialog& dialog) {
  // The cast drops a fraction; LimitedLastZ is applied only in ShowLastZ.
  if (const std::optional<double> z = dialog.FieldNumber(kAnalysisLastZ)) gAbrasionAblationLastZ = static_cast<int>(*z);
}

void ShowAnalysisWeights(Dialog& dialog) {
  for (int k = 0; k < 4; ++k)
    dialog.SetText(kAnalysisWeightFirst + k, Format("%.3f", gDataFitSettings.weights[k]));
  dialog.SetChecked(kAnalysisDivide, gDataFitSettings.divide > 0);
}

void ReadAnalysisWeights(const Dialog& dialog) {
  for (int k = 0; k < 4; ++k)
    if (const std::optional<double> weight = dialog.FieldNumber(kAnalysisWeightFirst + k))
      gDataFitSettings.weights[k] = *weight;
  gDataFitSettings.divide = dialog.IsChecked(kAnalysisDivide) ? 1 : 0;
}

bool BrowseResultsFile(std::string& path, const char* filter, const char* extension) {
  FileDialogData data;
  data.filter = filter;
  data.initialFolder = gFitResultsFolder;
  data.fileName = ExtractFileName(path, true);
  data.defaultExtension = extension;
  data.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  // On cancel the caller's path stays unchanged.
  if (!ChooseFileToSave(data)) return false;
  path = data.fileName;
  MakeRelativePath(path, gFitResultsFolder);
  return true;
}

}  // namespace zefa::ui
