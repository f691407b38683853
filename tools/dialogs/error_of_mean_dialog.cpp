/*
 * Reads a table of points, computes the mean, the width and their errors, and shows, plots or
 * saves them. Read is the centre: opening a file, changing the column format and the first setup
 * all pass through it, and it replaces data and results together, so the two belong to the same
 * file. Show then fills the fields and enables the buttons from that state. A Monte Carlo refresh
 * skips the file and computes again from the points in memory.
 */
#include "tools/dialogs/error_of_mean_dialog.h"

#include <algorithm>
#include <vector>

#include "foundation/constants.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kValueIds[] = {4459, 4460, 4461, 4462, 4464, 4465, 4466, 4467};
// Runs parallel to kValueIds, entry by entry: field 4459 shows kMean and field 4464 shows
// kDeviation. A change to one array needs the same change in the other.
constexpr int kValueResults[] = {kMean, kMeanWeightSpread, kMeanError, kMeanTrialSigma,
                                 kDeviation, kDeviationWeightSpread, kDeviationError, kDeviationTrialSigma};
constexpr int kDataButtons[] = {kMeanViewFile, kMeanMonteCarloRefresh, kMeanPlotData, kMeanSaveResults};
constexpr double kFrameMargin = 0.001;

// Three dashes mark a value that could not be computed; Show writes two when no file is loaded at
// all.
std::string ResultText(double value) { return value == kAbsentValue ? "---" : Format("%.3e", value); }

}  // namespace

TErrorMeanDlg::TErrorMeanDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  // Zero could be taken for a computed mean, so empty results carry the absent mark.
  results_.fill(kAbsentValue);
  OnCommand(kMeanOpenFile, [this] { OpenFile(); });
  OnCommand(kMeanViewFile, [this] {
    // The list window is given the dialog's parent and not the dialog itself, so it does not
    // depend on the dialog staying open.
    auto* view = new TListWin(parentWidget(), path_, true);
    view->show();
  });
  OnCommand(kMeanFormatXYdY, [this] { ChooseFormat(kMeanColumnsXYdY); });
  OnCommand(kMeanFormatXdXYdY, [this] { ChooseFormat(kMeanColumnsXdXYdY); });
  OnCommand(kMeanMonteCarloRefresh, [this] { RefreshMonteCarlo(); });
  OnCommand(kMeanPlotData, [this] { Plot(); });
  OnCommand(kMeanSaveResults, [this] { Save(); });
}

void TErrorMeanDlg::SetupWindow() {
  SetChecked(kMeanFormatXYdY, gMeanDataFormat == kMeanColumnsXYdY);
  SetChecked(kMeanFormatXdXYdY, gMeanDataFormat == kMeanColumnsXdXYdY);
  if (!gErrorMeanFile.empty()) {
    path_ = gErrorMeanFile;
    // RememberFile stores the path relative to this folder. Only the copy in path_ is made
    // absolute here.
    MakeAbsolutePath(path_, gFitResultsFolder);
  }
  // Set after the format radios, so that setting them does not start a read through ChooseFormat;
  // the one read follows below.
  SetReady(true);
  Read();
}

void TErrorMeanDlg::Load(const std::string& path) {
  path_ = path;
  Read();
}

void TErrorMeanDlg::Read() {
  // Cleared before anything can fail, so no numbers of the previous file survive a missing or
  // unusable one.
  data_ = MeanDataFile{};
  results_.fill(kAbsentValue);
  if (!path_.empty()) {
    data_ = ReadMeanDataFile(path_, gMeanDataFormat);
    if (!data_.opened) {
      User().MessageBox("File is absent!", path_, mb::kIconError);
      Show();
      // OpenFile leads through Load back into this method, which ends with its own Show, hence the
      // return. The round repeats while missing files are chosen and ends when the user cancels;
      // the fields then stay on "absent".
      OpenFile();
      return;
    }
    // A file that opens but is not usable still gets its name, rows and columns shown, while its
    // results keep the absent mark.
    if (data_.Usable()) {
      results_ = ComputeErrorOfMean(data_.points);
    } else {
      User().MessageBox(data_.fault.empty() ? "Bad format!" : data_.fault, path_, mb::kIconError);
    }
  }
  Show();
}

void TErrorMeanDlg::Show() {
  const bool loaded = data_.opened;
  SetText(kMeanFileName, loaded ? ExtractFileName(path_, true) : "absent");
  SetText(kMeanColumns, loaded ? Format("%d", data_.columns) : " ");
  SetText(kMeanRows, loaded ? Format("%d", static_cast<int>(data_.points.size())) : " ");
  for (int i = 0; i < static_cast<int>(std::size(kValueIds)); ++i)
    SetText(kValueIds[i], loaded ? ResultText(results_[kValueResults[i]]) : "--");
  // Viewing needs only a file that opened, which lets the user look into one with a bad format;
  // the other buttons need usable points.
  for (int id : kDataButtons) EnableControl(id, id == kMeanViewFile ? loaded : data_.Usable());
}

void TErrorMeanDlg::OpenFile() {
  FileDialogData dialog;
  dialog.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  dialog.filter = "Text files (*.txt)|*.txt|Text files (*.dat)|*.dat|Text files (*.*)|*.*|";
  dialog.defaultExtension = "txt";
  dialog.initialFolder = gFitResultsFolder;
  dialog.fileName = path_;
  // On Cancel the current path, data and results all stay.
  if (ChooseFileToOpen(dialog)) Load(dialog.fileName);
}

void TErrorMeanDlg::ChooseFormat(int format) {
  if (!IsReady()) return;
  // The format is program-wide and decides how columns are read, so the same file has to be read
  // again and not merely computed again.
  gMeanDataFormat = format;
  Read();
}

void TErrorMeanDlg::RefreshMonteCarlo() {
  if (!data_.Usable()) return;
  // The whole result set is replaced, not only the Monte Carlo values, which keeps all the fields
  // from one computation.
  results_ = ComputeErrorOfMean(data_.points);
  Show();
}

void TErrorMeanDlg::Plot() {
  if (!data_.Usable()) return;
  const int n = static_cast<int>(data_.points.size());
  distribution2 curve(0, 1, n);
  distribution xErrors(0, n - 1, n), yErrors(0, n - 1, n);
  double xLow = 1000, xHigh = -1000, yLow = 1e300, yHigh = -1e300;
  for (int i = 0; i < n; ++i) {
    const MeanPoint& p = data_.points[i];
    curve.SetPoint(i, p.value, p.weight);
    xErrors.PutValue(i, p.valueError);
    yErrors.PutValue(i, p.weightError);
    xLow = std::min(xLow, p.value - p.valueError);
    xHigh = std::max(xHigh, p.value + p.valueError);
    // The frame takes in the error bars: a weight of 5 with an error of 2 stretches it from 3 to
    // 7.
    yLow = std::min(yLow, p.weight - p.weightError);
    yHigh = std::max(yHigh, p.weight + p.weightError);
  }
  const double xMargin = kFrameMargin * (xHigh - xLow), yMargin = kFrameMargin * (yHigh - yLow);
  const std::string name = ExtractFileName(path_, true);
  auto* graph = new TGraph(nullptr, kPlotPointCurves, 0);
  graph->SetTitle(Format("Error of mean : file \"%s\"", name.c_str()).c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  distribution2* curves[] = {&curve};
  const char* names[] = {"data"};
  const double weights[] = {1};
  plot.SetCurvesFromDistributions(1, curves, names, weights, kLegendBox, true, kDrawNoLines, true);
  plot.SetCurveXErrors(0, &xErrors);
  // The y errors travel as the curve's secondary distribution, index for index with its points,
  // while the x errors have a setter of their own.
  plot.SetCurveSecondary(0, &yErrors);
  plot.SetErrorBars(true);
  plot.SetLayout(0, 1000, 1000, 0, 0, xLow - xMargin, xHigh + xMargin, yLow - yMargin, yHigh + yMargin, false, false,
                 false);
  plot.SetAxisTitles("X", "Y");
  // The marker needs a computed mean, so it is left out when the absent mark is there.
  if (results_[kMean] != kAbsentValue) plot.SetXMarker(results_[kDeviation], results_[kMean]);
  const MeanResults& r = results_;
  graph->SetNote(Format("<X>=%.4e;  Sig(X)=%.4e;     N_row=%d;   N_column=%d\n\n", r[kMean], r[kDeviation], n,
                        data_.columns).c_str(),
                 0);
  graph->SetNote(Format("d[<X>] ==>   stat=%.4e;   instr=%.4e;   instr_MC=%.4e", r[kMeanWeightSpread], r[kMeanError],
                        r[kMeanTrialSigma]).c_str(),
                 1);
  graph->SetNote(Format("d[Sig(X)] ==>   stat=%.4e;   instr=%.4e;   instr_MC=%.4e", r[kDeviationWeightSpread],
                        r[kDeviationError], r[kDeviationTrialSigma]).c_str(),
                 2);
  graph->show();
}

void TErrorMeanDlg::Save() {
  if (!data_.Usable()) return;
  FileDialogData dialog;
  dialog.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  dialog.filter = "Text files (*.*)|*.*|";
  // The suffix goes after the extension: "run.txt" is offered as "run.txt_err".
  dialog.fileName = path_ + "_err";
  if (!ChooseFileToSave(dialog)) return;
  const std::string report =
      ErrorOfMeanReport(path_, static_cast<int>(data_.points.size()), data_.columns, results_);
  if (!WriteFileAtomically(dialog.fileName, report))
    User().MessageBox("Can't write the file " + dialog.fileName, "Error!", mb::kIconError);
}

// The reverse of the step in SetupWindow. Without a results folder the path is stored as it is. OK
// and Cancel both come here, so the file is remembered however the dialog is left.
void TErrorMeanDlg::RememberFile() {
  std::string remembered = path_;
  if (!gFitResultsFolder.empty()) MakeRelativePath(remembered, gFitResultsFolder);
  gErrorMeanFile = remembered;
}

void TErrorMeanDlg::CmOk() {
  RememberFile();
  CloseWindow(kIdOk);
}

void TErrorMeanDlg::CmCancel() {
  RememberFile();
  Dialog::CmCancel();
}

void TErrorMeanDlg::CmHelp() { OpenHelpContext(kErrorMeanDialog); }

}  // namespace zefa::ui
