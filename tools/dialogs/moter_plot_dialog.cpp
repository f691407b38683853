/*
 * Runs the window that loads ray-tracing intersection and trace files and opens plots of them.
 * Each kind of file has a loaded flag, which decides what the labels show, which controls are
 * enabled and whether a plot request does anything. The loaders set these flags from the result of
 * reading, and the event handlers store the user's choices in gMoterPlotSettings, which the plot
 * functions receive. The path globals, the settings and the combo boxes must agree before a plot
 * is drawn, so set-up loads the files first and plots last.
 */
#include "tools/dialogs/moter_plot_dialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "platform/web/unavailable_tools.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "tools/spectra/ray_tracing_plot_settings.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr const char* kBareIntersectionFile = ".motsec";
constexpr const char* kBareTraceFile = ".motrace";
constexpr int kMoterIntersectionControls[] = {kMoterXLocation, kMoterYLocation, kMoterPlotOne, kMoterPlotSix,
                                              kMoterViewIntersections};
constexpr int kMoterTraceControls[] = {kMoterViewTraces, kMoterFieldPlots, kMoterDebugPlot, kMoterTrajectoryPlots,
                                       kMoterRaySelection};
constexpr int kMoterCoordinateRadios = 6;
constexpr int kMoterTextLimit = 60;

// A path entry that holds only the bare extension (as after start-up) names no file.
bool MoterFileNamed(const std::string& path, const char* bareName) {
  // Only the file name part is compared, so a folder followed by ".motsec" also counts as no file.
  return !path.empty() && ExtractFileName(path, true) != bareName;
}

// Meant for read results below 1; a code that is neither of the two named ones gets the integer
// caption.
const char* MoterIntersectionErrorCaption(int code) {
  switch (code) {
    case kMoterCannotOpen:
      return "Couldn't open file";
    case kMoterMissingReal:
      return "Wrong file format (real part)";
    default:  // no line with its two integers
      return "Wrong file format (integer part)";
  }
}

const char* MoterTraceErrorCaption(int code) {
  switch (code) {
    case kTraceCannotOpen:
      return "Couldn't open file";
    case kTraceNoRay:
      return "No rays in the file!";
    default:
      return "Error of file position";
  }
}

FileDialogData MoterFileRecord(const char* filter, const char* extension) {
  FileDialogData record;
  record.flags = ofn::kPathMustExist | ofn::kFileMustExist;
  record.filter = filter;
  record.defaultExtension = extension;
  return record;
}

// Asks for a file with the record, offering the current one; the chosen path or nothing.
bool ChooseMoterFile(FileDialogData& record, std::string& path, const char* bareName) {
  // The folder and name are refreshed on each call because the record outlives it. When the user
  // cancels, path is left untouched.
  record.initialFolder = gMoterFolder;
  record.fileName = MoterFileNamed(path, bareName) ? path : std::string();
  if (!ChooseFileToOpen(record)) return false;
  path = record.fileName;
  return true;
}

}  // namespace

TMoterPlotDlg::TMoterPlotDlg(QWidget* parent, int startMode, int resourceId)
    : Dialog(parent, resourceId),
      startMode_(startMode),
      intersectionRecord_(
          MoterFileRecord("Ray-tracing intersection files (*.motsec)|*.motsec|", "motsec")),
      traceRecord_(MoterFileRecord("Ray-tracing trace files (*.motrace)|*.motrace|", "motrace")) {
  SetText(kMoterCloseProgram, "Close " + std::string(kProductName));
  SetTextLimit(kMoterSmoothing, kMoterTextLimit);
  OnCommand(kMoterIntersectionFileButton, [this] { CmIntersectionFile(); });
  OnCommand(kMoterTraceFileButton, [this] { CmTraceFile(); });
  // The path is read at the click, so the list shows the file chosen last and not the one at
  // construction.
  OnCommand(kMoterViewIntersections, [this] { (new TListWin(this, gMoterIntersectionFile, true))->show(); });
  OnCommand(kMoterViewTraces, [this] { (new TListWin(this, gMoterTraceFile, true))->show(); });
  OnCommand(kMoterPlotSix, [this] { PlotPhaseSpaceSix(); });
  OnCommand(kMoterFieldPlots, [this] { PlotFieldTrace(); });
  OnCommand(kMoterDebugPlot, [this] { PlotTraceDebug(); });
  OnCommand(kMoterTrajectoryPlots, [this] { PlotTrajectory(); });
  // Six radios for X and six for Y are wired in one loop. The id is captured by value, since first
  // and k are gone when the click arrives.
  for (int k = 0; k < kMoterCoordinateRadios; ++k)
    for (int first : {kMoterFirstXCoordinate, kMoterFirstYCoordinate})
      OnCommand(first + k, [this, id = first + k] { EvCoordinate(id); });
  OnCommand(kMoterModify, [this] { EvFieldOptions(); });
  OnChange(kMoterSmoothing, [this] { EvFieldOptions(); });
  OnChange(kMoterXLocation, [this] { EvLocationChange(); });
  OnChange(kMoterYLocation, [this] { EvLocationChange(); });
  OnChange(kMoterRaySelection, [this] { EvRaySelection(); });
  OnCommand(kMoterRunProgram, [] { web::ReportUnavailable("The ray-tracing program"); });
  OnCommand(kMoterCloseProgram, [this] { CmCloseProgram(); });
}

void TMoterPlotDlg::SetupWindow() {
  const MoterPlotSettings& settings = gMoterPlotSettings;
  SetChecked(kMoterFirstXCoordinate + settings.xCoordinate);
  SetChecked(kMoterFirstYCoordinate + settings.yCoordinate);
  // Here the flags only say that a path names a file; the loaders below clear them if reading
  // fails.
  traceLoaded_ = MoterFileNamed(gMoterTraceFile, kBareTraceFile);
  intersectionLoaded_ = MoterFileNamed(gMoterIntersectionFile, kBareIntersectionFile);
  SetChecked(kMoterModify, settings.modify);
  SetText(kMoterSmoothing, TidyNumber("%.4f", settings.smoothing));
  EnableControl(kMoterSmoothing, settings.modify);
  // The trace loader reports an error when it cannot read, so it is skipped without a file. The
  // intersection loader tests its flag itself and is called either way, because its closing
  // UpdateFileInfo also blanks the trace labels and disables the trace controls.
  if (traceLoaded_) LoadTraceFile();
  LoadIntersectionFile();
  if (startMode_ == kMoterIntersectionStart && intersectionLoaded_) {
    // A start by file shows the last location on both axes: with 5 locations the index is 4. The
    // combos must be set before plotting, because PhaseSpaceTexts takes the location names from
    // them.
    gMoterPlotSettings.xLocation = gMoterPlotSettings.yLocation = locations_.Count() - 1;
    SelectIndex(kMoterXLocation, gMoterPlotSettings.xLocation);
    SelectIndex(kMoterYLocation, gMoterPlotSettings.yLocation);
    PlotPhaseSpaceSix();
  } else if (startMode_ == kMoterTraceStart && traceLoaded_) {
    PlotFieldTrace();
    PlotTrajectory();
  } else {
    // Reached from the menu, and also when the start file could not be loaded, as its flag is then
    // false.
    ShowControl(kMoterCloseProgram, false);
  }
}

void TMoterPlotDlg::LoadIntersectionFile() {
  if (intersectionLoaded_) {
    const int result = locations_.ReadFile(gMoterIntersectionFile);
    // Results below 1 are error codes. The flag is cleared before the controls are set, so a bad
    // file leaves them disabled.
    if (result < 1) {
      intersectionLoaded_ = false;
      User().MessageBox(ExtractFileName(gMoterIntersectionFile, true), MoterIntersectionErrorCaption(result),
                        mb::kIconError);
    }
  }
  for (int id : kMoterIntersectionControls) EnableControl(id, intersectionLoaded_);
  if (intersectionLoaded_) {
    std::vector<std::string> names;
    for (int k = 0; k < locations_.Count(); ++k) names.push_back(Format("location %d", locations_.At(k).number));
    FillList(kMoterXLocation, names);
    FillList(kMoterYLocation, names);
    // The stored locations may stem from another file, so they are fitted to this one's count
    // before they select combo entries.
    gMoterPlotSettings.FitLocations(locations_.Count());
    SelectIndex(kMoterXLocation, gMoterPlotSettings.xLocation);
    SelectIndex(kMoterYLocation, gMoterPlotSettings.yLocation);
  }
  UpdateFileInfo();
}

void TMoterPlotDlg::LoadTraceFile() {
  const int result = traces_.ReadTraceFile(gMoterTraceFile);
  traceLoaded_ = result >= 1;
  if (!traceLoaded_) {
    User().MessageBox(ExtractFileName(gMoterTraceFile, true), MoterTraceErrorCaption(result), mb::kIconError);
  } else {
    // Entry 0 stands for all rays, so the ray at index i of Rays() is selection i + 1.
    std::vector<std::string> rays = {"== ALL =="};
    for (const auto& ray : traces_.Rays()) rays.push_back(Format("ray # %d", ray->number));
    FillList(kMoterRaySelection, rays);
    gMoterPlotSettings.FitRaySelection(static_cast<int>(traces_.Rays().size()));
    SelectIndex(kMoterRaySelection, gMoterPlotSettings.raySelection);
  }
  UpdateFileInfo();
}

// Uses only the two flags and the loaded data, so it can be called after any change of state. The
// trace controls are switched here, the intersection controls in LoadIntersectionFile.
void TMoterPlotDlg::UpdateFileInfo() {
  const bool sections = intersectionLoaded_, traces = traceLoaded_;
  SetText(kMoterIntersectionName, sections ? ExtractFileName(gMoterIntersectionFile, true) : " ");
  SetText(kMoterLocationCount, sections ? Format("%d", locations_.Count()) : " ");
  SetText(kMoterFirstLocationRays, sections ? Format("%d", locations_.FirstLocationCount()) : " ");
  SetText(kMoterPointsPerRay, traces ? Format("%d", traces_.PointsPerRay()) : " ");
  SetText(kMoterRayCount, traces ? Format("%d", static_cast<int>(traces_.Rays().size())) : " ");
  SetText(kMoterTraceName, traces ? ExtractFileName(gMoterTraceFile, true) : " ");
  for (int id : kMoterTraceControls) EnableControl(id, traces);
}

void TMoterPlotDlg::CmIntersectionFile() {
  // Cancelling the file choice also unloads: the flag becomes false and the call below disables
  // the controls and blanks the labels, while the path stays and is offered next time.
  intersectionLoaded_ = ChooseMoterFile(intersectionRecord_, gMoterIntersectionFile, kBareIntersectionFile);
  LoadIntersectionFile();
}

void TMoterPlotDlg::CmTraceFile() {
  if (ChooseMoterFile(traceRecord_, gMoterTraceFile, kBareTraceFile)) {
    LoadTraceFile();
    return;
  }
  // A cancelled choice unloads the traces without an error message; the data stay in traces_, but
  // the plot methods test the flag and ignore them.
  traceLoaded_ = false;
  UpdateFileInfo();
}

void TMoterPlotDlg::EvCoordinate(int id) {
  // A radio that is being switched off must not store its coordinate.
  if (!IsChecked(id)) return;
  // The Y ids lie above the X ids, so one comparison tells the groups apart: 2123 gives Y
  // coordinate 3, 2112 gives X coordinate 2.
  if (id >= kMoterFirstYCoordinate)
    gMoterPlotSettings.yCoordinate = id - kMoterFirstYCoordinate;
  else
    gMoterPlotSettings.xCoordinate = id - kMoterFirstXCoordinate;
}

void TMoterPlotDlg::EvLocationChange() {
  // With nothing selected the index is negative and the first location is taken.
  gMoterPlotSettings.xLocation = std::max(SelectedIndex(kMoterXLocation), 0);
  gMoterPlotSettings.yLocation = std::max(SelectedIndex(kMoterYLocation), 0);
}

// No selection falls back to 0, the entry for all rays.
void TMoterPlotDlg::EvRaySelection() { gMoterPlotSettings.raySelection = std::max(SelectedIndex(kMoterRaySelection), 0); }

void TMoterPlotDlg::EvFieldOptions() {
  gMoterPlotSettings.modify = IsChecked(kMoterModify);
  gMoterPlotSettings.SetSmoothing(CellDouble(Text(kMoterSmoothing)));
  EnableControl(kMoterSmoothing, gMoterPlotSettings.modify);
  // Both options feed the distributions behind the field and trajectory plots, so those computed
  // with the old values must not be reused.
  traces_.MarkStale();
}

MoterPhaseSpaceTexts TMoterPlotDlg::PhaseSpaceTexts() const {
  return {Text(kMoterXLocation), Text(kMoterYLocation), ExtractFileName(gMoterIntersectionFile, true)};
}

// Reached through CmOk, not through a handler wired in the constructor.
void TMoterPlotDlg::PlotPhaseSpace() {
  if (intersectionLoaded_) PlotMoterPhaseSpace(this, locations_, gMoterPlotSettings, PhaseSpaceTexts());
}

void TMoterPlotDlg::PlotPhaseSpaceSix() {
  if (intersectionLoaded_) PlotMoterPhaseSpaceSix(this, locations_, gMoterPlotSettings, PhaseSpaceTexts());
}

void TMoterPlotDlg::PlotTraceDebug() {
  if (traceLoaded_) PlotMoterTraceDebug(this, traces_, gMoterPlotSettings, ExtractFileName(gMoterTraceFile, true));
}

void TMoterPlotDlg::PlotFieldTrace() {
  if (traceLoaded_) PlotMoterFieldTrace(this, traces_, gMoterPlotSettings, ExtractFileName(gMoterTraceFile, true));
}

void TMoterPlotDlg::PlotTrajectory() {
  if (traceLoaded_) PlotMoterTrajectory(this, traces_, gMoterPlotSettings, ExtractFileName(gMoterTraceFile, true));
}

// The main window closes as by its Exit command (the save question, the
// settings written); when the user keeps it open, the program runs on.
void TMoterPlotDlg::CmCloseProgram() {
  QWidget* frame = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  // Without a parent window, or when the main window refuses to close, the dialog stays open too.
  if (frame == nullptr || !frame->close()) return;
  CmCancel();
  QCoreApplication::exit(kMoterCloseExitCode);
}

// The caller may use the returned pointer only while the window is open.
TMoterPlotDlg* OpenMoterPlotDialog(QWidget* parent, int startMode) {
  auto* dialog = new TMoterPlotDlg(parent, startMode);
  dialog->SetDeleteOnClose();
  dialog->Create();
  return dialog;
}

}  // namespace zefa::ui
