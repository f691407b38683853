/*
 * Edits a working copy of the rays file settings and writes it to the caller's record only when
 * CmOk accepts it. SetupWindow fills the controls from the copy; ShowFields refills those that
 * depend on the unit or the output mode and ends in UpdateVisibility, which shows as many lists as
 * the counts ask for. The count, unit and mode handlers change the copy at once, while the
 * remaining controls are read in CmOk. The output file name is outside this scheme: CmFile stores
 * it directly in a global.
 */
#include "app/rays_generator_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "app/mc_gate_lines.h"
#include "app/monte_carlo_axis.h"
#include "app/monte_carlo_dialog.h"
#include "beamline/block.h"
#include "foundation/mechanisms.h"
#include "foundation/nucleus.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "montecarlo/monte_carlo_gate.h"
#include "montecarlo/parameter_names.h"
#include "platform/ui/file_dialogs.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"

namespace zefa::ui {

namespace {

constexpr unsigned kRayFileOptionGroup = 30;
constexpr int kPlotFieldCount = 12;  // the axis lists: types 0..11
constexpr int kModeCount = 4;

// Indexed by the isotope source. Entry 0 is empty because the constructor builds that text from
// the fragment and its reaction.
const char* const kSourceTexts[] = {"", "[2] Group of Isotopes already calculated by the Distribution method",
                                    "[3] List of isotopes from file to produce inside target",
                                    "[4] Input ions rays from file emitted from target"};

// Text that is not a number gives 0, which is below the lower limit of 1 in every check of CmOk,
// so an empty cell is refused there.
long CellNumber(const Dialog& dialog, int id) { return std::atol(dialog.Text(id).substr(0, 20).c_str()); }

}  // namespace

// The dialog keeps references to settings and position, so both must outlive it. An out-of-range
// source or reaction is clamped, which keeps the lookups in kSourceTexts and gMechanismNames
// inside their tables.
TCN_MC_file_Dlg::TCN_MC_file_Dlg(QWidget* parent, s_RayFileData& settings, int& position, int source,
                                 const Celement& fragment, int reaction)
    : Dialog(parent, kMcRayFileDialog),
      settings_(settings),
      copy_(settings),
      position_(position),
      source_(std::clamp(source, 0, 3)),
      blocks_(CurrentMcLineBlocks().line) {
  fragment_ = source_ == 0 ? fragment.GetText(2) + "\n" + gMechanismNames[std::clamp(reaction, 0, kMechanismCount - 1)]
                           : kSourceTexts[source_];
  OnChange(kRgFieldCount, [this] { EvCount(kRgFieldCount, copy_.fieldCount, kRayFileFieldCount); });
  OnChange(kRgLocationCount, [this] { EvCount(kRgLocationCount, copy_.locationCount, kRayFileLocationCount); });
  OnCommand(kRgFile, [this] { CmFile(); });
  OnCommand(kRgMillimetre, [this] { EvUnit(); });
  OnCommand(kRgCentimetre, [this] { EvUnit(); });
  // The mode buttons have consecutive ids, so the mode is the distance from the first: 7192 gives
  // mode 2.
  OnCommandRange(kRgModeFirst, kRgModeFirst + kModeCount - 1, [this](int id) { EvOutputMode(id - kRgModeFirst); });
}

void TCN_MC_file_Dlg::SetupWindow() {
  std::vector<std::string> axes, labels, separators;
  for (int t = 0; t < kPlotFieldCount; ++t) axes.push_back(gMCParameterNames[t]);
  for (BLOCK* b : blocks_) labels.push_back(b->GetLabel());
  for (const RayFileSeparator& s : gRayFileSeparators) separators.push_back(s.name);
  FillList(kRgXField, axes);
  SelectIndex(kRgXField, std::clamp(copy_.xAxisField, 0, kPlotFieldCount - 1));
  FillList(kRgYField, axes);
  SelectIndex(kRgYField, std::clamp(copy_.yAxisField, 0, kPlotFieldCount - 1));
  const int lastBlock = static_cast<int>(blocks_.size()) - 1;
  FillList(kRgBlock, labels);
  // Without blocks lastBlock is -1; raising it to 0 keeps the upper bound of std::clamp from
  // falling below the lower one, which the function does not allow.
  SelectIndex(kRgBlock, std::clamp(position_, 0, std::max(lastBlock, 0)));
  for (int l = 0; l < kRayFileLocationCount; ++l) {
    FillList(kRgLocationFirst + l, labels);
    SelectIndex(kRgLocationFirst + l, std::clamp(copy_.locations[l], 0, std::max(lastBlock, 0)));
  }
  FillList(kRgSeparator, separators);
  SelectIndex(kRgSeparator, std::clamp(copy_.separator, 0, 3));
  SetText(kRgRayCount, Format("%d", copy_.rayCount));
  SetText(kRgFragment, fragment_);
  ShowGateLines();
  SetChecked(kRgMakeDefault, false);
  SetChecked(kRgHeader, copy_.header != 0);
  SetChecked(copy_.spatialUnit == 1 ? kRgCentimetre : kRgMillimetre);
  SetChecked(kRgModeFirst + std::clamp(copy_.outputMode, 0, kModeCount - 1));
  ShowFields();
}

// Describes only the first active gate and returns; the "no gate" text is reached when none is
// active.
void TCN_MC_file_Dlg::ShowGateLines() {
  GatesFollowLine();
  for (const auto& gate : gMCGates) {
    if (!gate || !gate->IsActive()) continue;
    const McGateLines lines = DescribeGate(*gate);
    SetText(kRgGateFirstLine, lines.first);
    SetText(kRgGateSecondLine, lines.second);
    ShowControl(kRgGateSecondLine, lines.condition != kGateAbsent);
    return;
  }
  SetText(kRgGateFirstLine, "no gate");
  ShowControl(kRgGateSecondLine, false);
}

void TCN_MC_file_Dlg::ShowFields() {
  // Held until the function returns. Otherwise writing the count cells could call EvCount in the
  // middle of the refill.
  const auto suspended = SuspendNotifications();
  SetText(kRgFieldCount, Format("%d", copy_.fieldCount));
  SetText(kRgLocationCount, Format("%d", copy_.locationCount));
  SetChecked(kRgEventColumn, copy_.eventNumberColumn != 0);
  SetChecked(copy_.allRays ? kRgAllRays : kRgPassedOnly);
  std::vector<std::string> names;
  // The names depend on the spatial unit, so a change of unit means filling all the field lists
  // again.
  for (int id = 0; id < kRayFileFieldNameCount; ++id) names.push_back(RayFileFieldName(id, copy_.spatialUnit));
  for (int f = 0; f < kRayFileFieldCount; ++f) {
    FillList(kRgFieldFirst + f, names);
    SelectIndex(kRgFieldFirst + f, std::clamp(copy_.fieldIds[f], 0, kRayFileFieldNameCount - 1));
  }
  UpdateVisibility();
}

// Output mode 0 leaves the layout to the user; the other modes show the same controls but lock
// them, except the location lists, which stay open to choice. With a field count of 3, lists 0 to
// 2 and their labels are visible and the rest are hidden.
void TCN_MC_file_Dlg::UpdateVisibility() {
  const bool user = copy_.outputMode == 0;
  for (int f = 0; f < kRayFileFieldCount; ++f) {
    ShowControl(kRgFieldFirst + f, f < copy_.fieldCount);
    ShowControl(kRgFieldLabelFirst + f, f < copy_.fieldCount);
    EnableControl(kRgFieldFirst + f, user);
  }
  for (int l = 0; l < kRayFileLocationCount; ++l) {
    ShowControl(kRgLocationFirst + l, l < copy_.locationCount);
    ShowControl(kRgLocationLabelFirst + l, l < copy_.locationCount);
  }
  for (int id : {kRgFieldCount, kRgLocationCount, kRgMillimetre, kRgCentimetre, kRgEventColumn, kRgPassedOnly,
                 kRgAllRays})
    EnableControl(id, user);
  SetText(kRgFile, gMonteCarloRaysFile.empty() ? "file" : ExtractFileName(gMonteCarloRaysFile, true));
}

void TCN_MC_file_Dlg::ReadFieldSelections() {
  for (int f = 0; f < kRayFileFieldCount; ++f) copy_.fieldIds[f] = SelectedIndex(kRgFieldFirst + f);
}

// The count parameter refers to a member of copy_ and takes the typed value even when it is out of
// range. Clearing the cell to type a new number stores 0 but leaves the lists as they are, and
// CmOk refuses the 0 if it is still there.
void TCN_MC_file_Dlg::EvCount(int id, int& count, int limit) {
  count = static_cast<int>(CellNumber(*this, id));
  if (count >= 1 && count <= limit) UpdateVisibility();
}

void TCN_MC_file_Dlg::EvUnit() {
  const int unit = IsChecked(kRgMillimetre) ? 0 : 1;
  // Both unit radios call this handler, so a call that finds the unit unchanged has nothing to do.
  if (unit == copy_.spatialUnit) return;
  copy_.spatialUnit = unit;
  // Must come before ShowFields, which refills the lists from copy_ and would otherwise discard
  // the fields picked since the last read.
  ReadFieldSelections();
  ShowFields();
}

void TCN_MC_file_Dlg::EvOutputMode(int mode) {
  // Ignores calls made before the dialog is ready and calls for a button that is not checked, so
  // only the newly chosen mode is applied.
  if (!IsReady() || !IsChecked(kRgModeFirst + mode)) return;
  copy_.SetOutputMode(mode);
  SetChecked(copy_.spatialUnit == 1 ? kRgCentimetre : kRgMillimetre);
  ShowFields();
}

void TCN_MC_file_Dlg::CmFile() {
  FileDialogData data{ofn::kOverwritePrompt | ofn::kPathMustExist,
                      "Output rays (*.ray)|*.ray|Output rays (*.rays)|*.rays|All files (*.*)|*.*|", gFitResultsFolder,
                      "ray", gMonteCarloRaysFile};
  if (!ChooseFileToSave(data)) return;
  gMonteCarloRaysFile = data.fileName;
  // Called here to put the new file name on the button.
  UpdateVisibility();
}

void TCN_MC_file_Dlg::CmOk() {
  struct Check {
    long value, low, high;
    const char *text, *caption;
  };
  const Check checks[] = {
      {copy_.fieldCount, 1, kRayFileFieldCount, "Range is 1 .. 15", "Check \"Number of fields\" cell!"},
      {copy_.locationCount, 1, kRayFileLocationCount, "Range is 1 .. 10", "Check \"Number of locations\" cell!"},
      {CellNumber(*this, kRgRayCount), 1, 1000000, "Range is 1 .. 1e6", "Check \"Number of rays\" cell!"},
  };
  // The first failing check shows its message and returns before anything is written to the
  // caller, so the user can correct the cell and press "Run" again.
  for (const Check& c : checks) {
    if (c.value >= c.low && c.value <= c.high) continue;
    User().MessageBox(c.text, c.caption, mb::kIconError);
    return;
  }
  // Read from the cell here because, unlike the other two counts, it has no change handler that
  // keeps copy_ up to date.
  copy_.rayCount = static_cast<int>(CellNumber(*this, kRgRayCount));
  copy_.separator = SelectedIndex(kRgSeparator);
  copy_.header = IsChecked(kRgHeader) ? 1 : 0;
  copy_.eventNumberColumn = IsChecked(kRgEventColumn) ? 1 : 0;
  position_ = SelectedIndex(kRgBlock);
  ReadFieldSelections();
  for (int l = 0; l < kRayFileLocationCount; ++l) copy_.locations[l] = SelectedIndex(kRgLocationFirst + l);
  copy_.xAxisField = SelectedIndex(kRgXField);
  copy_.yAxisField = SelectedIndex(kRgYField);
  copy_.allRays = IsChecked(kRgPassedOnly) ? 0 : 1;
  // The caller's record changes only here, as a whole, after all controls have been read into the
  // copy.
  settings_ = copy_;
  if (IsChecked(kRgMakeDefault)) MarkOptionGroupChanged(kRayFileOptionGroup);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
