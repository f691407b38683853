#pragma once
// What the two dialogs of the user cross-section analysis share: the four
// conditions with the error line and "Make items  1-3 ", the local line with
// "Change", the lowest Z of the model's runs, the analysis weights and the
// choice of a results file.

#include <string>

#include "platform/ui/dialog.h"

namespace zefa::ui {

enum AnalysisDialogControl : int {
  kAnalysisChangeLine = 8750,
  kAnalysisLineText = 8751,
  kAnalysisMakeConditions = 8759,
  kAnalysisWeightFirst = 8765,  // 8765..8768
  kAnalysisDivide = 8769,
  kAnalysisLogName = 8772,
  kAnalysisBrowseLog = 8773,
  kAnalysisErrorLine = 8780,
  kAnalysisLastZ = 8781,
  kAnalysisMakeDefault = 10519,
};

// The option group of the analysis settings.
inline constexpr unsigned kDataFitOptionGroup = 23;
inline constexpr int kLocalLineDialog = 18821;

// OK only while every condition holds; the error line names the first that
// fails; the local line's text.
void ShowAnalysisConditions(Dialog& dialog);
// Makes conditions 1 to 3 hold and tells the main window (18877).
void MakeAnalysisConditionsFromDialog(Dialog& dialog);
// The plot-type dialog on the local line; after OK both copies of the value
// are the chosen one. True after OK.
bool ChangeLocalLine(Dialog& dialog);
// The last Z limited by the line and the beam, stored and shown.
void ShowLastZ(Dialog& dialog);
// The last Z and the weights as checked number edits.
void SetAnalysisNumberFields(Dialog& dialog);
// A refused text leaves the last Z, or a weight, as it was.
void ReadLastZ(const Dialog& dialog);
// The weights with "%.3f" and the divide flag.
void ShowAnalysisWeights(Dialog& dialog);
void ReadAnalysisWeights(const Dialog& dialog);
// Asks for a file to save in the results folder; the choice is kept relative
// to that folder when it lies there. False after Cancel.
bool BrowseResultsFile(std::string& path, const char* filter, const char* extension);

}  // namespace zefa::ui
