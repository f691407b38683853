/*
 * Drives a peak search from choosing a spectrum to plotting its results. Choosing an input reads
 * its header, derives the output names and fits the search window to the axes; a search then
 * copies the cells into the global gBiSettings, checks the files to be written and runs with
 * progress callbacks. Three flags steer the controls: inputReady_, createOutput_ and
 * resultsReady_. A change of a cell, a file name or the dimension makes earlier results
 * unavailable until the next search, and closing the window saves the settings.
 */
#include "tools/dialogs/bi_search_dialog.h"

#include <functional>
#include <optional>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "tools/dialogs/bi_plots.h"
#include "tools/spectra/bi_file_names.h"
#include "tools/spectra/bi_settings.h"
#include "tools/spectra/spectrum_reader.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

// A new settings cell must join this list or the integer one, because the constructor uses both to
// attach the handler that drops outdated results.
constexpr int kBiDoubleCells[] = {kBiXminCell,  kBiXmaxCell,  kBiXsigmaCell,   kBiYminCell,  kBiYmaxCell,
                                  kBiYsigmaCell, kBiLevelCell, kBiSigaveCell, kBiPiklevCell, kBiSiglevelCell,
                                  kBiCoefsiCell};
constexpr int kBiIntegerCells[] = {kBiMinbipeakCell, kBiStepCell, kBiStepaveCell};
constexpr int kBiInformation[] = {kBiXSize, kBiXMin, kBiXMax, kBiXPerUnit, kBiWordCode};
constexpr int kBiYInformation[] = {kBiYSize, kBiYMin, kBiYMax, kBiYPerUnit};
// ShowProgress pairs these with its values by index, so both lists must keep the same order and
// length.
constexpr int kBiProgressValues[] = {kBiProgressLine,   kBiProgressRowPeaks, kBiProgressThird,
                                     kBiProgressChains, kBiProgressSplit,    kBiProgressFinal};
// Labels and values that are hidden for a one-dimensional spectrum.
constexpr int kBi2DProgress[] = {kBiChainsLabel,    kBiSplitLabel,    kBiFinalLabel,
                                 kBiProgressChains, kBiProgressSplit, kBiProgressFinal};
// Enabled as soon as an input header has been read, in either dimension.
constexpr int kBiWithInput[] = {kBiCreateOutput, kBiSubtractBackground, kBiBrowseResult, kBiResultName,
                                kBiPlotInput,    kBiXminCell,           kBiXmaxCell,     kBiXsigmaCell,
                                kBiPiklevCell,   kBiSigaveCell,         kBiLevelCell,    kBiSearch};
// These need an input that is also two-dimensional.
constexpr int kBiWith2DInput[] = {kBiYminCell,     kBiYmaxCell, kBiYsigmaCell,  kBiCoefsiCell,
                                  kBiStepaveCell, kBiSiglevelCell, kBiStepCell, kBiMinbipeakCell};
constexpr int kBiGaugeShift = 280;  // the progress popup's offset downwards, pixels
constexpr const char* kBiUnsupported = "This spectr format doesn't support yet. Sorry.";

FileDialogData BiFileRecord(const char* filter, unsigned flags) {
  FileDialogData record;
  record.flags = flags;
  record.filter = filter;
  record.defaultExtension = "*";
  return record;
}

// A cell of the settings: its name in messages, the field it sets and what it accepts.
struct BiCell {
  int id;
  const char* name;
  // Exactly one of real and whole is set in each entry; ReadBiCells stores the number through that
  // one.
  double* real;
  int* whole;
  std::function<bool(double)> accepts;
};

bool BiPositive(double v) { return v > 0; }
bool BiAtLeastOne(double v) { return v >= 1; }

// The upper limit of a window cell: the axis end with a relative tolerance outward.
double BiUpperLimit(double axisHigh) { return axisHigh * (axisHigh <= 0 ? 0.99999 : 1.00001); }

}  // namespace

// The input and output records stand in the order 1D, 2D, so code picks one with the dimension
// minus 1. Each record keeps its own filter.
TBiDlg::TBiDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId),
      inputRecords_{BiFileRecord(kSpectrumFilter1D, ofn::kPathMustExist | ofn::kFileMustExist),
                    BiFileRecord(kSpectrumFilter2D, ofn::kPathMustExist | ofn::kFileMustExist)},
      outputRecords_{BiFileRecord(kSpectrumFilter1D, ofn::kPathMustExist | ofn::kOverwritePrompt),
                     BiFileRecord(kSpectrumFilter2D, ofn::kPathMustExist | ofn::kOverwritePrompt)},
      resultRecord_(BiFileRecord("Result files(*.bir)|*.bir|All files (*.*)|*.*|",
                                 ofn::kPathMustExist | ofn::kOverwritePrompt)) {
  // The window cells take any number here because their limits depend on the axes, which are known
  // only once an input is read; ReadBiCells checks them then.
  const std::pair<int, const char*> windowCells[] = {
      {kBiXminCell, "Xmin"}, {kBiXmaxCell, "Xmax"}, {kBiYminCell, "Ymin"}, {kBiYmaxCell, "Ymax"}};
  for (const auto& [id, name] : windowCells) SetNumberField(id, name, kAnyNumber);
  const std::pair<int, const char*> positiveCells[] = {
      {kBiXsigmaCell, "Xsigma"},          {kBiYsigmaCell, "Ysigma"},           {kBiLevelCell, "min area of peak"},
      {kBiSigaveCell, "smooth sigma L"}, {kBiPiklevCell, "Value relation P"}, {kBiCoefsiCell, "sigma coef P"}};
  for (const auto& [id, name] : positiveCells) SetNumberField(id, name, kPositiveRange);
  SetNumberField(kBiSiglevelCell, "sigma relation2", {0, 1, true, true, ""});
  SetNumberField(kBiMinbipeakCell, "min N of lines in peak2", kCountRange);
  SetNumberField(kBiStepCell, "step between lines2", kCountRange);
  SetNumberField(kBiStepaveCell, "smooth stepL", kCountRange);
  for (int id : kBiDoubleCells) OnChange(id, [this] { CellChanged(); });
  for (int id : kBiIntegerCells) OnChange(id, [this] { CellChanged(); });
  // Background subtraction is a setting of the search as well, so toggling it outdates the results
  // like an edited cell.
  OnCommand(kBiSubtractBackground, [this] { CellChanged(); });
  OnCommand(kBiBrowseInput, [this] { CmBrowseInput(); });
  OnCommand(kBiBrowseOutput, [this] { CmBrowseOutput(); });
  OnCommand(kBiBrowseResult, [this] { CmBrowseResult(); });
  OnCommand(kBiCreateOutput, [this] { CmCreateOutput(); });
  OnCommand(kBiOneDimensional, [this] { CmDimension(); });
  OnCommand(kBiTwoDimensional, [this] { CmDimension(); });
  OnCommand(kBiSearch, [this] { CmSearch(); });
  OnCommand(kBiShowResults, [this] { CmShowResults(); });
  OnCommand(kBiPlotInput, [this] { Plot(false); });
  OnCommand(kBiPlotResults, [this] { Plot(true); });
}

void TBiDlg::SetupWindow() {
  ReadBiSettings();
  // The flag and the cleared box differ here without effect: whatever uses the flag also needs an
  // input, and CmBrowseInput copies the box into the flag after reading one.
  createOutput_ = true;
  resultsReady_ = false;
  SetChecked(kBiCreateOutput, false);
  SetChecked(kBiSubtractBackground, gBiSettings.SubstractBackground != 0);
  FillWindowCells();
  const BiSettings& s = gBiSettings;
  const std::pair<int, double> reals[] = {{kBiXsigmaCell, s.xsigma}, {kBiYsigmaCell, s.ysigma},
                                          {kBiLevelCell, s.level},   {kBiSigaveCell, s.sigave},
                                          {kBiPiklevCell, s.piklev}, {kBiSiglevelCell, s.siglevel},
                                          {kBiCoefsiCell, s.coefsi}};
  for (const auto& [id, value] : reals) SetText(id, TidyNumber("%.3f", value));
  const std::pair<int, int> wholes[] = {{kBiMinbipeakCell, s.minbipeak}, {kBiStepCell, s.bi_step},
                                        {kBiStepaveCell, s.stepave}};
  for (const auto& [id, value] : wholes) SetText(id, Format("%d", value));
  SetChecked(input_.Is1D() ? kBiOneDimensional : kBiTwoDimensional);
  UpdateControls();
  SetBusy(false);
}

// Runs at setup and again after a new input, when the stored window may have been moved to fit the
// new axes.
void TBiDlg::FillWindowCells() {
  const BiSettings& s = gBiSettings;
  const std::pair<int, double> cells[] = {
      {kBiXminCell, s.xmin}, {kBiXmaxCell, s.xmax}, {kBiYminCell, s.ymin}, {kBiYmaxCell, s.ymax}};
  for (const auto& [id, value] : cells) SetText(id, TidyNumber("%.3f", value));
}

// Derives the state of the controls from the flags and the dimension alone, so it can be called at
// any time and must be called after any of them changes.
void TBiDlg::UpdateControls() {
  using H = SpectrumRunHeader;
  const bool twoD = input_.Is2D();
  // Both flags are needed, since dropping the input does not clear resultsReady_ everywhere.
  EnableControl(kBiShowResults, resultsReady_ && inputReady_);
  EnableControl(kBiPlotResults, resultsReady_ && inputReady_);
  EnableControl(kBiBrowseOutput, inputReady_ && createOutput_);
  EnableControl(kBiOutputName, inputReady_ && createOutput_);
  if (inputReady_) {
    SetText(kBiXSize, Format("%d", header_.Int(H::kNx)));
    SetText(kBiXMin, Format("%.3f", axes_.xmin));
    SetText(kBiXMax, Format("%.3f", axes_.xmax));
    SetText(kBiXPerUnit, Format("%.4f", gSpectrumBinX));
    SetText(kBiWordCode, WordKindCode(input_.WordKind()));
  } else {
    for (int id : kBiInformation) SetText(id, " ");
    for (int id : kBiProgressValues) SetText(id, " ");
  }
  if (inputReady_ && twoD) {
    SetText(kBiYSize, Format("%d", header_.Int(H::kNy)));
    SetText(kBiYMin, Format("%.3f", axes_.ymin));
    SetText(kBiYMax, Format("%.3f", axes_.ymax));
    SetText(kBiYPerUnit, Format("%.3f", gSpectrumBinY));
  } else {
    for (int id : kBiYInformation) SetText(id, " ");
  }
  for (int id : kBiWithInput) EnableControl(id, inputReady_);
  for (int id : kBiWith2DInput) EnableControl(id, inputReady_ && twoD);
  for (int id : kBi2DProgress) ShowControl(id, twoD);
  SetText(kBiLevelLabel, twoD ? "min area of peak2 =" : "min area of peak  =");
}

void TBiDlg::SetBusy(bool busy) { SetText(kBiBusy, busy ? "WAIT !" : " "); }

// Called back by the running search. A negative count means that the stage has no number yet and
// is shown as "wait".
void TBiDlg::ShowProgress(const BiProgress& p) {
  const int values[] = {p.line, p.rowPeaks, p.newPeaks, p.chains, p.splitPeaks, p.finalPeaks};
  for (int k = 0; k < 6; ++k) SetText(kBiProgressValues[k], values[k] < 0 ? "wait" : Format("%d", values[k]));
  // The third value has two meanings, so its label is set along with it at every step.
  SetText(kBiProgressThirdLabel, p.summary ? "1d-peaks new =" : "peak/line =");
  for (int id : kBi2DProgress) ShowControl(id, input_.Is2D());
}

// Copies the cells into gBiSettings one at a time and stops at the first bad one. Cells before it
// are already stored by then, so a false result does not mean that the settings are unchanged.
bool TBiDlg::ReadBiCells() {
  BiSettings& s = gBiSettings;
  const SpectrumAxes& a = axes_;
  // The order matters: the checks of Xmax and Ymax read the lower limits stored just before them.
  // The tolerance at the upper end allows for cells filled with three decimals: an axis end of
  // 1023.9996 appears as 1024 and passes, as values up to about 1024.0098 are accepted. For a
  // negative end the factor is below 1, so -10 becomes -9.9999, again outward.
  const BiCell cells[] = {
      {kBiXminCell, "Xmin", &s.xmin, nullptr, [&](double v) { return a.xmin <= v && v <= a.xmax; }},
      {kBiXmaxCell, "Xmax", &s.xmax, nullptr, [&](double v) { return s.xmin <= v && v <= BiUpperLimit(a.xmax); }},
      {kBiXsigmaCell, "Xsigma", &s.xsigma, nullptr, BiPositive},
      {kBiYminCell, "Ymin", &s.ymin, nullptr,
       [&](double v) { return a.ymin <= v * 1.00001 && v <= a.ymax * 1.00001; }},
      {kBiYmaxCell, "Ymax", &s.ymax, nullptr, [&](double v) { return s.ymin <= v && v <= BiUpperLimit(a.ymax); }},
      {kBiYsigmaCell, "Ysigma", &s.ysigma, nullptr, BiPositive},
      {kBiMinbipeakCell, "minbipeak", nullptr, &s.minbipeak, BiAtLeastOne},
      {kBiLevelCell, "level", &s.level, nullptr, BiPositive},
      {kBiSigaveCell, "sigave", &s.sigave, nullptr, BiPositive},
      {kBiPiklevCell, "piklev", &s.piklev, nullptr, BiPositive},
      {kBiStepCell, "bi_step", nullptr, &s.bi_step, BiAtLeastOne},
      {kBiSiglevelCell, "siglevel", &s.siglevel, nullptr, [](double v) { return 0 <= v && v <= 1; }},
      {kBiStepaveCell, "stepave", nullptr, &s.stepave, BiAtLeastOne},
      {kBiCoefsiCell, "coefsi", &s.coefsi, nullptr, BiPositive},
  };
  if (!NumbersValid()) return false;
  // The Y and other two-dimensional cells are checked in a one-dimensional search too, although
  // they are disabled then, so they must always hold acceptable numbers.
  for (const BiCell& cell : cells) {
    const std::optional<double> value = FieldNumber(cell.id);
    if (!value || !cell.accepts(*value)) {
      User().MessageBox(Format("Error in the cell \"%s\"", cell.name), "Be accurately!", mb::kIconError);
      return false;
    }
    // The cast cuts off a fraction; as the whole-number cells accept nothing below 1, a stored
    // count is never 0.
    if (cell.whole != nullptr)
      *cell.whole = static_cast<int>(*value);
    else
      *cell.real = *value;
  }
  s.SubstractBackground = IsChecked(kBiSubtractBackground) ? 1 : 0;
  return true;
}

// For display only: the members keep the path as chosen or derived. MakeRelativePath changes its
// argument in place, hence the copy.
std::string TBiDlg::Relative(const std::string& path) const {
  std::string relative = path;
  MakeRelativePath(relative, gSpectraFolder);
  return relative;
}

void TBiDlg::DeriveOutputNames() {
  // The copy comes first so that nothing it brings over can replace the name derived next. Names
  // the user chose for an earlier input are replaced here.
  output_.CopyFrom(input_);
  output_.SetFileName(BiOutputFileName(input_.FileName(), input_.Dimension(), input_.Kind()));
  SetText(kBiOutputName, Relative(output_.FileName()));
  resultFile_ = BiResultFileName(input_.FileName());
  SetText(kBiResultName, Relative(resultFile_));
}

void TBiDlg::CmBrowseInput() {
  const int dimension = input_.Dimension();
  FileDialogData& record = inputRecords_[dimension - 1];
  record.initialFolder = gSpectraFolder;
  if (ChooseFileToOpen(record)) {
    const int kind = SpectrumKindOfFile(record.fileName, dimension);
    // The meaning of a kind depends on the dimension: kind 1 is accepted in one dimension but
    // refused in two, and kind 3 the other way round.
    const bool vothBinary = (dimension == 2 && kind == 1) || (dimension == 1 && kind == 3);
    if (kind < 0 || vothBinary) {
      User().MessageBox(kBiUnsupported, kSpectrumCaption, mb::kIconInformation);
      // A refused file also drops the input that was ready before, in step with the blanked name.
      inputReady_ = false;
      SetText(kBiInputName, " ");
      UpdateControls();
      return;
    }
    input_.SetFileName(record.fileName);
    // The folder changes before the name is shown, so the name appears relative to the file's own
    // folder.
    gSpectraFolder = DirectoryPart(record.fileName);
    SetText(kBiInputName, Relative(record.fileName));
    input_.SetKind(kind);
    resultsReady_ = false;
    // A negative handle means that the header could not be read. Name and kind are set beforehand
    // because the reader works from input_.
    inputReady_ = input_.SetHandle(OpenAndReadHeader(input_, axes_, header_)) >= 0;
    // Only the header is wanted at this point, so the file does not stay open while the user sets
    // the cells.
    input_.Close();
    if (inputReady_) {
      DeriveOutputNames();
      BiSettings& s = gBiSettings;
      // The window left from the last spectrum or the settings file may lie outside the new axes,
      // and ReadBiCells would then refuse it.
      FitBiWindow(s.xmin, s.xmax, axes_.xmin, axes_.xmax);
      FitBiWindow(s.ymin, s.ymax, axes_.ymin, axes_.ymax);
      // Keeps the program's own filling of the cells from running CellChanged as if the user had
      // typed.
      const auto quiet = SuspendNotifications();
      FillWindowCells();
    }
  }
  // Takes over the state of the box. It returns at once if the header could not be read, so the
  // controls are still updated below.
  CmCreateOutput();
  SetChecked(input_.Is1D() ? kBiOneDimensional : kBiTwoDimensional);
  UpdateControls();
  SetBusy(false);
}

void TBiDlg::CmBrowseOutput() {
  FileDialogData& record = outputRecords_[input_.Dimension() - 1];
  record.initialFolder = gSpectraFolder;
  record.fileName = output_.FileName();
  if (!ChooseFileToSave(record)) return;
  const int kind = SpectrumKindOfFile(record.fileName, output_.Dimension());
  // Unlike a refused input, a refused output leaves the earlier name and kind in force.
  if (kind < 0) {
    User().MessageBox(kBiUnsupported, kSpectrumCaption, mb::kIconInformation);
    return;
  }
  output_.SetFileName(record.fileName);
  output_.SetKind(kind);
  SetText(kBiOutputName, Relative(record.fileName));
  resultsReady_ = false;
  UpdateControls();
}

void TBiDlg::CmBrowseResult() {
  resultRecord_.initialFolder = gSpectraFolder;
  resultRecord_.fileName = resultFile_;
  if (!ChooseFileToSave(resultRecord_)) return;
  resultFile_ = resultRecord_.fileName;
  SetText(kBiResultName, Relative(resultFile_));
  // The results are shown from resultFile_, and the newly chosen file does not hold them.
  resultsReady_ = false;
  UpdateControls();
}

void TBiDlg::CmCreateOutput() {
  if (!inputReady_) return;
  createOutput_ = IsChecked(kBiCreateOutput);
  resultsReady_ = false;
  UpdateControls();
}

void TBiDlg::CmDimension() {
  input_.SetDimension(IsChecked(kBiOneDimensional) ? 1 : 2);
  // The input was chosen and read for the other dimension, so the user has to choose a file again.
  inputReady_ = false;
  SetText(kBiInputName, " ");
  UpdateControls();
  SetBusy(false);
}

// Does not read the cells; a half-typed number is therefore no error until the search starts.
void TBiDlg::CellChanged() {
  resultsReady_ = false;
  UpdateControls();
}

// The model spectrum must not replace the input; an existing output or peak
// list is replaced only when the user agrees.
bool TBiDlg::OutputsMayBeWritten() {
  if (createOutput_ && output_.FileName() == input_.FileName()) {
    User().MessageBox("The output spectrum file\n" + output_.FileName() +
                          "\nis the input spectrum. Choose another output file.",
                      kSpectrumCaption, mb::kIconWarning);
    return false;
  }
  // Derived names have never passed through a save dialog with its overwrite prompt, so existing
  // files are asked about here. The peak list is written by every search, the model spectrum only
  // on request.
  std::vector<std::string> replaced;
  if (createOutput_) replaced.push_back(output_.FileName());
  replaced.push_back(resultFile_);
  for (const std::string& path : replaced)
    if (IsReadableRegularFile(path) &&
        User().MessageBox("The file " + path + " exists.\nReplace it?", kSpectrumCaption,
                          mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return false;
  return true;
}

void TBiDlg::CmSearch() {
  if (!inputReady_) return;
  // The cells are read first, so the user is not asked to replace files for a search that cannot
  // start.
  if (!ReadBiCells() || !OutputsMayBeWritten()) {
    // The failed reading may already have changed some settings, so older results no longer match
    // them.
    resultsReady_ = false;
    UpdateControls();
    return;
  }
  SetBusy(true);
  // The context holds only a pointer to the gauge, which must therefore live until the search
  // returns.
  TMyGauge gauge("BI", 0, kBiGaugeShift);
  BiSearchContext context;
  context.gauge = &gauge;
  context.input = &input_;
  context.output = &output_;
  context.resultPath = resultFile_;
  context.axes = axes_;
  context.createOutput = createOutput_;
  context.progress = [this](const BiProgress& progress) { ShowProgress(progress); };
  // Zero or a negative return leaves the results unavailable.
  resultsReady_ = RunBiSearch(context) > 0;
  input_.Close();
  if (context.modelCurve) modelCurve_ = std::move(context.modelCurve);
  summary_ = context.summary;
  // The search can withdraw the output by clearing the flag in its context, and the dialog then
  // follows.
  if (createOutput_ && !context.createOutput) {
    createOutput_ = false;
    // Without this the box's handler could run CmCreateOutput, which would clear the resultsReady_
    // just set.
    const auto quiet = SuspendNotifications();
    SetChecked(kBiCreateOutput, false);
  }
  UpdateControls();
  SetBusy(false);
}

void TBiDlg::CmShowResults() { (new TListWin(this, resultFile_, true))->show(); }

void TBiDlg::Plot(bool results) {
  if (!inputReady_ || (results && !resultsReady_)) return;
  // The braces build a temporary that refers to this dialog's members and lasts for this call
  // only. The model curve is lent, not handed over, and may be null.
  PlotBiSpectrum(this, {input_, axes_, header_, gBiSettings, resultFile_, summary_, modelCurve_.get()}, results);
}

void TBiDlg::CmHelp() { OpenHelpContext(kBiSearchDialog); }

void TBiDlg::CmCancel() {
  // A failed write only warns; the window closes all the same.
  if (!WriteBiSettings())
    User().MessageBox("The settings file " + BiSettingsPath() + " cannot be written.", kSpectrumCaption,
                      mb::kIconWarning);
  Dialog::CmCancel();
}

void RegisterBiSearchDialog() {
  RegisterModelessDialog<TBiDlg>(kBiSearchDialog);
}

}  // namespace zefa::ui
