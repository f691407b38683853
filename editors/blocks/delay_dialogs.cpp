/*
 * Edits a BLOCK_Delay while it stays in use, and draws its efficiency curves against rate. The
 * TDelayDlg constructor copies the block's flags and regions and attaches the handlers;
 * SetupWindow fills the controls, and the handlers do nothing until it calls SetReady. Flags and
 * mass bounds then pass straight from the handlers to the block, while the time and efficiency
 * cells are read together in CmOk. TDelayFileDlg edits a private copy of one region and assigns it
 * back on OK, after which TDelayDlg redraws the rate group's buttons from the block.
 */
#include "editors/blocks/delay_dialogs.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ui/command_ids.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr const char* kDelayHelpTopic = "help/block_dialogs.html#delay";
constexpr const char* kEfficiencyPlotTitle = "Efficiency from rate";
// savedUse_ and savedRegions_ are sized with a literal 3 in the class, so a new group means
// changing those arrays as well as this count.
constexpr int kGroupCount = 3;

// Offset 0 is the use check box itself. Group 1 with offset 12, the value cell of the third class,
// gives 3100 + 100 + 12 = 3212. Offsets have to stay below 100, or one group would run into the
// controls of the next.
int GroupControl(int group, int offset) { return kDelayUse + kDelayGroupStep * group + offset; }
// The rate group has File buttons at the offsets where the other groups have value edits. Code
// that treats those controls as number cells, or indexes the two entries of kValueFields by group,
// has to ask here first.
bool HasValueCells(int group) { return group != kRateEfficiencyTable; }

// The mass numbers that part the light, medium and heavy classes; the heavy
// class ends at 500.
constexpr QuantityRange kMassBoundRange{0, 500, true, true, "", true};
// The times and efficiencies of the light, medium and heavy classes.
const NumberField kValueFields[2] = {{"Time", InUnit(kNonNegativeRange, "s")},
                                     {"Efficiency", {0, 100, true, true, "%"}}};

std::string CalibrationsFolder() { return JoinPath(gWorkDir, "calibrations"); }

// x +- 5 % of the span of the values.
std::pair<double, double> WidenedRange(double low, double high) {
  // Values from 40 to 80 have a span of 40 and so a margin of 2, which gives the range 38 to 82.
  const double margin = 0.05 * (high - low);
  return {low - margin, high + margin};
}

}  // namespace

// The rate axis is taken from the first and last points alone, so the curve is expected in order
// of rate; the efficiency limits are searched over every point, as a curve may rise and fall.
TGraph* PlotEfficiencyFromRate(QWidget* parent, const EfficiencyFile& file) {
  if (!file.HasCurve()) return nullptr;
  const auto& points = file.Curve();
  const int n = static_cast<int>(points.size());
  // For n points the last argument is n - 1, which is also the highest index the loop below
  // writes.
  distribution2 curve(points.front().rate, points.back().rate, n - 1);
  double low = points.front().efficiency, high = low;
  for (int i = 0; i < n; ++i) {
    curve.PutPoint(i, points[i].rate, points[i].efficiency);
    low = std::min(low, points[i].efficiency);
    high = std::max(high, points[i].efficiency);
  }
  curve.UpdateRange();
  const auto [xMin, xMax] = WidenedRange(points.front().rate, points.back().rate);
  const auto [yMin, yMax] = WidenedRange(low, high);

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->SetTitle(kEfficiencyPlotTitle);
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, xMin, xMax, yMin, yMax, false, false, false);
  plot.SetSingleCurve(curve, kEfficiencyPlotTitle, 1, true, kDrawTwoPoint, true);
  // The points are plotted just as the file object holds them. The two log flags change only the
  // axis titles and convert nothing here.
  plot.SetAxisTitles(file.LogRate() ? "log10(Yield)" : "Yield(pps)",
                     file.LogEfficiency() ? "log10(Efficiency)" : "Efficiency");
  graph->SetNote(file.Name().c_str(), 1);
  graph->show();
  return graph;
}

// --- TDelayDlg ---------------------------------------------------------------------

TDelayDlg::TDelayDlg(QWidget* parent, BLOCK_Delay& block, int resourceId)
    : Dialog(parent, resourceId), block_(block) {
  SetCaption(block.GetLabel());
  for (int group = 0; group < kGroupCount; ++group) {
    // The copy has to be made before any handler can write to the block, because CmCancel puts
    // back exactly what is stored here. Whole regions are copied, so the mass bound, the value and
    // the file of a class return together.
    savedUse_[group] = block.IsAvailable(group);
    for (int r = 0; r < kEfficiencyRegionCount; ++r) savedRegions_[group][r] = block.Region(group, r);
    // The lambdas capture group and bound by value: they run long after these loop variables are
    // gone.
    OnCommand(GroupControl(group, 0), [this, group] { UseChanged(group); });
    for (int bound = 0; bound < 2; ++bound) {
      SetNumberField(GroupControl(group, kDelayBoundOffset + bound), "Mass bound", kMassBoundRange);
      OnChange(GroupControl(group, kDelayBoundOffset + bound), [this, group, bound] { BoundChanged(group, bound); });
    }
    if (HasValueCells(group))
      for (int r = 0; r < kEfficiencyRegionCount; ++r)
        SetNumberField(GroupControl(group, kDelayValueOffset + r), kValueFields[group].name, kValueFields[group].range);
  }
  for (int r = 0; r < kEfficiencyRegionCount; ++r) {
    OnCommand(GroupControl(kRateEfficiencyTable, kDelayValueOffset + r), [this, r] { ChooseFile(r); });
    // The region is looked up at the click and not here, so the plot shows the file chosen last.
    OnCommand(GroupControl(kRateEfficiencyTable, kDelayPlotOffset + r),
              [this, r] { PlotEfficiencyFromRate(this, block_.Region(kRateEfficiencyTable, r).file); });
  }
  OnCommand(kBlockSettingsButton, [this] {
    if (RunRegisteredBlockDialog(kBlockSettingsDialog, this, block_) == kIdOk) SetCaption(block_.GetLabel());
  });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TDelayDlg::SetupWindow() {
  for (int group = 0; group < kGroupCount; ++group) {
    SetChecked(GroupControl(group, 0), block_.IsAvailable(group));
    // Two bounds part three classes, so only regions 0 and 1 have a bound cell; the mass number of
    // the last region is not shown.
    for (int bound = 0; bound < 2; ++bound)
      SetText(GroupControl(group, kDelayBoundOffset + bound), Format("%d", block_.Region(group, bound).massNumber));
    if (HasValueCells(group))
      for (int r = 0; r < kEfficiencyRegionCount; ++r)
        SetText(GroupControl(group, kDelayValueOffset + r), TidyNumber("%.3g", block_.Region(group, r).value));
  }
  ShowControl(kAcceptancesButton, false);
  ShowControl(kOpticalMatrixButton, false);
  // Until this call UseChanged and BoundChanged return at once, so filling the controls above
  // writes nothing back to the block. The loop below then runs them by hand to set the echoes and
  // the enabled and visible states, which nothing has set so far.
  SetReady(true);
  for (int group = 0; group < kGroupCount; ++group) {
    UseChanged(group);
    for (int bound = 0; bound < 2; ++bound) BoundChanged(group, bound);
  }
}

// Stores the flag, then adapts the group: bounds and their echoes stay visible but are disabled,
// while value cells are hidden. The rate group goes through ShowRateButtons, since its buttons
// depend on the files as well as on the flag.
void TDelayDlg::UseChanged(int group) {
  if (!IsReady()) return;
  const bool use = IsChecked(GroupControl(group, 0));
  block_.SetAvailable(group, use);
  const int boundControls[] = {kDelayBoundOffset, kDelayBoundOffset + 1, kDelayBoundEchoOffset,
                               kDelayBoundEchoOffset + 1};
  for (int offset : boundControls)
    EnableControl(GroupControl(group, offset), use);
  if (HasValueCells(group))
    for (int r = 0; r < kEfficiencyRegionCount; ++r) ShowControl(GroupControl(group, kDelayValueOffset + r), use);
  else
    ShowRateButtons();
}

// An entry that gives no number leaves the last good bound in the block and shows "-" as the echo.
// Otherwise the number is cut to an integer, so 95.7 is stored as 95, and the echo shows the 95
// that was stored.
void TDelayDlg::BoundChanged(int group, int bound) {
  if (!IsReady()) return;
  const std::optional<double> massNumber = FieldNumber(GroupControl(group, kDelayBoundOffset + bound));
  if (massNumber) block_.Region(group, bound).massNumber = static_cast<int>(*massNumber);
  SetText(GroupControl(group, kDelayBoundEchoOffset + bound),
          massNumber ? Format("%d", static_cast<int>(*massNumber)) : "-");
}

// Redraws the rate group from the block and the use box, so it has to run after either of them
// changes. A class with no file name shows "---", and its Plot button is visible but disabled as
// long as the file has no curve, which matches the null result of PlotEfficiencyFromRate.
void TDelayDlg::ShowRateButtons() {
  const bool use = IsChecked(GroupControl(kRateEfficiencyTable, 0));
  for (int r = 0; r < kEfficiencyRegionCount; ++r) {
    const EfficiencyFile& file = block_.Region(kRateEfficiencyTable, r).file;
    const int fileButton = GroupControl(kRateEfficiencyTable, kDelayValueOffset + r);
    const int plotButton = GroupControl(kRateEfficiencyTable, kDelayPlotOffset + r);
    SetText(fileButton, file.Name().empty() ? "---" : ExtractFileName(NativeSeparators(file.Name()), true));
    ShowControl(fileButton, use);
    ShowControl(plotButton, use);
    EnableControl(plotButton, file.HasCurve());
  }
}

// The dialog gets a reference to the block's own region and writes to it only on OK, so after any
// other result the buttons are still right.
void TDelayDlg::ChooseFile(int region) {
  TDelayFileDlg dialog(this, block_.Region(kRateEfficiencyTable, region));
  if (dialog.Execute() == kIdOk) ShowRateButtons();
}

void TDelayDlg::CmOk() {
  // Every cell is read into this local array before the block is touched. One bad cell therefore
  // leaves all the old values in place and the dialog open, instead of storing half of the input.
  // Both groups are read whether or not they are in use.
  double values[2][kEfficiencyRegionCount];
  for (int group = 0; group < 2; ++group)
    for (int r = 0; r < kEfficiencyRegionCount; ++r) {
      const std::optional<double> value = FieldNumber(GroupControl(group, kDelayValueOffset + r));
      if (!value) {
        User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
        return;
      }
      values[group][r] = *value;
    }
  for (int group = 0; group < 2; ++group)
    for (int r = 0; r < kEfficiencyRegionCount; ++r) block_.Region(group, r).value = values[group][r];
  CloseWindow(kIdOk);
  // The values are already stored and the dialog closed at this point; with no main window target
  // only the two notifications are left out.
  if (gMainWindowTarget == nullptr) return;
  Send(gMainWindowTarget, kCmRefreshSetupPanel);
  Post(gMainWindowTarget, kCmClearCalculations);
}

void TDelayDlg::CmCancel() {
  // Undoes what the handlers and the file dialog wrote while the dialog was open. The time and
  // efficiency values need no undoing of their own, as only CmOk writes them, but they come back
  // with the regions.
  for (int group = 0; group < kGroupCount; ++group) {
    block_.SetAvailable(group, savedUse_[group]);
    for (int r = 0; r < kEfficiencyRegionCount; ++r) block_.Region(group, r) = savedRegions_[group][r];
  }
  Dialog::CmCancel();
}

void TDelayDlg::CmHelp() { OpenHelpDocument(kDelayHelpTopic); }

// --- TDelayFileDlg -------------------------------------------------------------------

TDelayFileDlg::TDelayFileDlg(QWidget* parent, EfficiencyRegion& region, int resourceId)
    : Dialog(parent, resourceId),
      region_(region),
      target_(region),
      folder_(CalibrationsFolder()),
      hasFile_(!region.file.Name().empty()) {
  // region_ is a copy and target_ refers to the caller's region, so opening and clearing files
  // stay private until CmOk. At the start hasFile_ rests on the file name alone; after OpenFile it
  // tells whether loading succeeded.
  files_.filter = "Efficiency files (*.eff)|*.eff|";
  files_.defaultExtension = "eff";
  files_.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  OnCommand(kEfficiencyOpen, [this] { OpenFile(); });
  OnCommand(kEfficiencyView, [this] { ViewFile(); });
  OnCommand(kEfficiencyClear, [this] { ClearFile(); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TDelayFileDlg::SetupWindow() {
  // Turns the name kept in the region back into a full path, the reverse of the MakeRelativePath
  // step in OpenFile.
  if (hasFile_) path_ = KeptNamePath(region_.file.Name(), folder_);
  ShowFile();
}

// Redraws the whole dialog from hasFile_, path_ and the copied region, so each change to them ends
// with a call to it. Without a file the row count and both scales are blanked.
void TDelayFileDlg::ShowFile() {
  const EfficiencyFile& file = region_.file;
  const auto scale = [this](bool log) { return hasFile_ ? (log ? "log10" : "lin") : " "; };
  SetText(kEfficiencyFileName, hasFile_ ? ExtractFileName(path_, true) : "--- absent ---");
  SetText(kEfficiencyRows, hasFile_ ? Format("%d", file.Rows()) : " ");
  SetText(kEfficiencyXScale, scale(file.LogRate()));
  SetText(kEfficiencyYScale, scale(file.LogEfficiency()));
  EnableControl(kEfficiencyView, hasFile_);
  EnableControl(kEfficiencyClear, hasFile_);
}

void TDelayFileDlg::OpenFile() {
  files_.initialFolder = hasFile_ ? DirectoryPart(path_) : folder_;
  files_.fileName = hasFile_ ? ExtractFileName(path_, true) : "";
  if (!ChooseFileToOpen(files_)) return;
  path_ = files_.fileName;
  // Two forms of the name are needed: the region keeps the one made relative to the calibrations
  // folder, while loading and viewing use the full path.
  std::string stored = path_;
  MakeRelativePath(stored, folder_);
  region_.file.SetFileName(stored);
  const int result = region_.file.Load(path_);
  hasFile_ = result == kEfficiencyLoaded;
  // The message has to be built before Clear, because fault refers to text inside the file object.
  // Clear then also drops the name set above, so a file that failed to load is not kept in the
  // copy.
  if (!hasFile_) {
    const std::string& fault = region_.file.Fault();
    User().MessageBox(EfficiencyLoadMessage(result) + (fault.empty() ? "" : "\n" + fault), ExtractFileName(path_, true),
                      mb::kOk | mb::kIconError);
    region_.file.Clear();
  }
  ShowFile();
}

void TDelayFileDlg::ViewFile() {
  // The window has no parent and deletes itself when closed, so it can stay open after this dialog
  // is gone and nothing here may hold on to it.
  auto* window = new TListWin(nullptr, path_, true);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

void TDelayFileDlg::ClearFile() {
  region_.file.Clear();
  hasFile_ = false;
  ShowFile();
}

void TDelayFileDlg::CmOk() {
  // The only write to the caller's region; leaving by any other way drops the copy.
  target_ = region_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
