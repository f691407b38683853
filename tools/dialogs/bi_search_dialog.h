#pragma once
// TBiDlg (16001): the peak search of one- and two-dimensional spectra. The
// user chooses the dimension and an input spectrum, sees its sizes and
// ranges, sets the search window and parameters (gBiSettings, kept in
// "bi.ini"), the peak list's file and, optionally, a model spectrum's file,
// runs the search with its progress shown, and plots the input or the
// results or shows the peak list. Modeless; each window has its own search.

#include <memory>
#include <string>

#include "numerics/distribution2.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/spectra/bi_search.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa::ui {

inline constexpr int kBiSearchDialog = 16001;
inline constexpr int kCmBiSearch = 14751;  // its launcher

enum BiControl : int {
  kBiOneDimensional = 16891,
  kBiTwoDimensional = 16892,
  kBiInputName = 16101,
  kBiBrowseInput = 16146,
  kBiXSize = 16102,
  kBiXMin = 16104,
  kBiXMax = 16105,
  kBiXPerUnit = 16106,
  kBiYSize = 16103,
  kBiYMin = 16107,
  kBiYMax = 16108,
  kBiYPerUnit = 16109,
  kBiWordCode = 16160,
  kBiPlotInput = 16117,
  kBiCreateOutput = 16110,
  kBiOutputName = 16116,
  kBiBrowseOutput = 16112,
  kBiResultName = 16114,
  kBiBrowseResult = 16115,
  kBiXminCell = 16118,
  kBiXmaxCell = 16119,
  kBiXsigmaCell = 16120,
  kBiYminCell = 16125,
  kBiYmaxCell = 16126,
  kBiYsigmaCell = 16127,
  kBiMinbipeakCell = 16145,
  kBiLevelLabel = 14511,
  kBiLevelCell = 16121,
  kBiSigaveCell = 16123,
  kBiPiklevCell = 16124,
  kBiStepCell = 16133,
  kBiSiglevelCell = 16134,
  kBiStepaveCell = 16135,
  kBiCoefsiCell = 16136,
  kBiSubtractBackground = 16848,
  kBiSearch = 16122,
  kBiPlotResults = 16128,
  kBiShowResults = 16129,
  kBiProgressLine = 16131,
  kBiProgressRowPeaks = 16137,
  kBiProgressThird = 16140,
  kBiProgressChains = 16138,
  kBiProgressSplit = 16142,
  kBiProgressFinal = 16143,
  kBiProgressThirdLabel = 16144,
  kBiChainsLabel = 16894,
  kBiSplitLabel = 16895,
  kBiFinalLabel = 16896,
  kBiBusy = 16846,
};

class TBiDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TBiDlg(QWidget* parent, int resourceId = kBiSearchDialog);

  bool InputReady() const { return inputReady_; }
  bool ResultsReady() const { return resultsReady_; }
  const G_spectre& Input() const { return input_; }
  const G_spectre& Output() const { return output_; }
  const std::string& ResultFile() const { return resultFile_; }

 protected:
  void SetupWindow() override;
  void CmOk() override {}  // Enter searches nothing and does not close
  void CmCancel() override;
  void CmHelp() override;

 private:
  void UpdateControls();
  void SetBusy(bool busy);
  void ShowProgress(const BiProgress& progress);
  bool ReadBiCells();
  void DeriveOutputNames();
  void FillWindowCells();
  void CmBrowseInput();
  void CmBrowseOutput();
  void CmBrowseResult();
  void CmCreateOutput();
  void CmDimension();
  void CellChanged();
  void CmSearch();
  bool OutputsMayBeWritten();
  void CmShowResults();
  void Plot(bool results);
  std::string Relative(const std::string& path) const;

  G_spectre input_{2, 2, kFloatValues};
  G_spectre output_{2, 2, kFloatValues};
  SpectrumAxes axes_;
  SpectrumRunHeader header_;
  bool inputReady_ = false;
  bool createOutput_ = true;
  bool resultsReady_ = false;
  std::string resultFile_;
  std::unique_ptr<distribution2> modelCurve_;
  BiSearchSummary summary_;
  FileDialogData inputRecords_[2], outputRecords_[2], resultRecord_;
};

// Registers the dialog, modeless beside the main window, for its launcher.
void RegisterBiSearchDialog();

}  // namespace zefa::ui
