/*
 * Runs the dialog that sets up a thickness scan over target and wedge, or over two wedges. Its
 * controls write straight into gTargetWedgeSettings while the user edits, and GridRows maps the
 * two visible rows to the ranges of the current mode. SetupWindow fills the lists before any
 * limits are calculated, since the calculation reads the list selections. CmModeChanged then
 * brings labels, field names and cells into line with the mode, and CmOk checks the wedges and
 * normalises the ranges before closing.
 */
#include "app/target_wedge_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "editors/blocks/rf_optimization_dialog.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "engine/energy_after_target.h"
#include "engine/rf_figures_of_merit.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "tools/fitting/fit_settings.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// Indexed by shape number and by wantedProfile, so the order of the texts must follow those
// values.
constexpr const char* kShapeTexts[] = {"Wedge", "Homogns", "Curved", "Custom"};
constexpr const char* kAngleModeTexts[] = {"Achr", "Mono", "User"};

// One row of the grid: a range and its number of points.
struct GridRow {
  // The pointers lead into the settings record, so writing through a row changes the record
  // itself.
  double* min;
  double* max;
  int* points;
};

// The two rows of the grid in the mode.
std::array<GridRow, 2> GridRows(TargetWedgeSettings& s) {
  const GridRow target{&s.targetMin, &s.targetMax, &s.targetPoints};
  const GridRow wedge1{&s.wedge1Min, &s.wedge1Max, &s.wedge1Points};
  const GridRow wedge2{&s.wedge2Min, &s.wedge2Max, &s.wedge2Points};
  return s.mode == 0 ? std::array<GridRow, 2>{target, wedge1} : std::array<GridRow, 2>{wedge1, wedge2};
}

// The label of a row of the thickness grid in the mode.
std::string RowName(int mode, int row) {
  if (mode == 0) return row == 0 ? "Target" : "Wedge";
  return row == 0 ? "Wedge1" : "Wedge2";
}

// The index counts enabled wedges after the stripper, as the lists do. The line is scanned anew
// each time, and an index of -1 or past the end gives null.
BLOCK_Wedge* WedgeAt(int index) {
  const std::vector<BLOCK_Wedge*> wedges = ScanWedges();
  return index >= 0 && index < static_cast<int>(wedges.size()) ? wedges[index] : nullptr;
}

}  // namespace

// Gives the wedges in line order, and an empty list when there is no stripper. The pointers are
// borrowed from the line and last only as long as its blocks.
std::vector<BLOCK_Wedge*> ScanWedges() {
  std::vector<BLOCK_Wedge*> wedges;
  if (gStripperBlock == nullptr) return wedges;
  for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled())
    if (b->GetKind() == kWedgeBlock) wedges.push_back(static_cast<BLOCK_Wedge*>(b));
  return wedges;
}

// A shape outside the table gives an empty text. Only the wedge shape gets a suffix, and only for
// profiles 0 to 2: profile 1 adds "-Mono".
std::string WedgeKindText(const BLOCK_Wedge& wedge) {
  const int shape = wedge.Shape();
  if (shape < 0 || shape > kCustomShape) return "";
  std::string text = kShapeTexts[shape];
  if (shape == kWedgeShape && wedge.wantedProfile >= 0 && wedge.wantedProfile <= 2)
    text += std::string("-") + kAngleModeTexts[wedge.wantedProfile];
  return text;
}

T_TW_Dlg::T_TW_Dlg(QWidget* parent, bool chargeSearch, int resourceId)
    : Dialog(parent, resourceId), chargeSearch_(chargeSearch), thicknessLimit_(MaxUsefulTargetThickness) {
  // Each row's minimum, maximum and points cells have consecutive ids, so row + k reaches all
  // three. A change in any of them reads the whole grid.
  for (int row : {kTwFirstRowMin, kTwSecondRowMin})
    for (int k = 0; k < 3; ++k) OnChange(row + k, [this] { ReadThicknessCells(); });
  NameThicknessCells(0);
  CheckSharedScanFields(*this);
  OnCommand(kTwMinMaxButton, [this] { CmCalculateMinMax(); });
  OnCommand(kTwBrowseButton, [this] { CmBrowse(); });
  for (int id : {kTwFirstWedgeList, kTwSecondWedgeList}) OnChange(id, [this] { CmWedgeSelected(); });
  for (int id : {kTwTargetWedgeRadio, kTwWedgeWedgeRadio, kTwCalculateAngleRadio, kTwScaleAngleRadio})
    OnCommand(id, [this] { CmModeChanged(); });
}

void T_TW_Dlg::SetupWindow() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  // Kept for CmCancel, because the controls change the settings directly.
  savedWedge1Index_ = s.wedge1Index;
  savedMode_ = s.mode;
  SetText(kTwReactionText, OptimisationReactionText());
  SetChecked(s.mode == 0 ? kTwTargetWedgeRadio : kTwWedgeWedgeRadio);
  SetChecked(s.wedgeAngleMode == 0 ? kTwCalculateAngleRadio : kTwScaleAngleRadio);

  std::vector<std::string> keep = {"no keep value"};
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b != nullptr; b = b->NextEnabled())
    if (b->IsOptical()) keep.push_back(b->GetLabel());
  FillList(kTwKeepList, keep);
  // Entry 0 is "no keep value", so the list is never empty and the clamp always has a valid range.
  // A stored index from a longer line falls back to the last entry.
  s.keepIndex = std::clamp(s.keepIndex, 0, static_cast<int>(keep.size()) - 1);
  if (chargeSearch_) s.keepIndex = 0;
  EnableControl(kTwKeepList, !chargeSearch_);
  SelectIndex(kTwKeepList, s.keepIndex);

  std::vector<std::string> wedges;
  for (const BLOCK_Wedge* wedge : ScanWedges()) wedges.push_back(wedge->GetLabel());
  wedgeCount_ = static_cast<int>(wedges.size());
  int* indices[] = {&s.wedge1Index, &s.wedge2Index};
  const int lists[] = {kTwFirstWedgeList, kTwSecondWedgeList};
  for (int k = 0; k < 2; ++k) {
    int& index = *indices[k];
    FillList(lists[k], wedges);
    index = std::max(index, 0);
    // No wedge gives -1, which disables the list, and a single wedge gives 0. With two or more, a
    // stored index past the end becomes the last one: 5 with two wedges becomes 1.
    if (wedgeCount_ < 2) index = wedgeCount_ - 1;
    EnableControl(lists[k], index >= 0);
    if (index < 0) continue;
    index = std::min(index, wedgeCount_ - 1);
    SelectIndex(lists[k], index);
  }

  ShowSharedScanFields(*this, s);

  // Stored limits are shown only if they are usable; otherwise new ones are calculated. Without
  // wedges their limits do not matter.
  const bool wedgesKnown =
      wedgeCount_ == 0 || (s.wedge1Min >= 0 && s.wedge1Max > 0 && s.wedge2Min >= 0 && s.wedge2Max > 0);
  if (s.targetMin > 0 && s.targetMax > 0 && wedgesKnown)
    FillThicknessCells();
  else
    CmCalculateMinMax();
  // Runs after the radio buttons are set, because it reads the mode back from them.
  CmModeChanged();
  ShowLogFileName();
}

void T_TW_Dlg::FillThicknessCells() {
  // Without this each SetText could set off ReadThicknessCells, which would read half-filled cells
  // and store rounded numbers: 0.12345 shown as 0.123 would come back as 0.123.
  const auto quiet = SuspendNotifications();
  TargetWedgeSettings& s = gTargetWedgeSettings;
  const std::array<GridRow, 2> rows = GridRows(s);
  const int first[] = {kTwFirstRowMin, kTwSecondRowMin};
  for (int r = 0; r < 2; ++r) {
    // Without wedges only the target row of "Target & Wedge" has values.
    const bool shown = wedgeCount_ > 0 || (s.mode == 0 && r == 0);
    SetText(first[r], shown ? TidyNumber("%.3g", *rows[r].min) : " ");
    SetText(first[r] + 1, shown ? TidyNumber("%.3g", *rows[r].max) : " ");
    SetText(first[r] + 2, shown ? Format("%d", *rows[r].points) : " ");
    for (int k = 0; k < 3; ++k) EnableControl(first[r] + k, shown);
  }
}

// The cells are named after the rows of the mode; the user is told them.
void T_TW_Dlg::NameThicknessCells(int mode) {
  const int first[] = {kTwFirstRowMin, kTwSecondRowMin};
  for (int r = 0; r < 2; ++r) {
    const std::string row = RowName(mode, r);
    SetNumberField(first[r], row + " minimum", InUnit(kNonNegativeRange, "mg/cm2"));
    SetNumberField(first[r] + 1, row + " maximum", InUnit(kNonNegativeRange, "mg/cm2"));
    SetNumberField(first[r] + 2, row + " points", kScanPointsRange);
  }
}

// Cells that do not hold a number of their range leave the record as it was.
void T_TW_Dlg::ReadThicknessCells() {
  // The rows follow s.mode, so the mode must already match what the cells show; otherwise the
  // numbers would land in another range.
  const std::array<GridRow, 2> rows = GridRows(gTargetWedgeSettings);
  const int first[] = {kTwFirstRowMin, kTwSecondRowMin};
  for (int r = 0; r < 2; ++r) {
    *rows[r].min = FieldNumber(first[r]).value_or(*rows[r].min);
    *rows[r].max = FieldNumber(first[r] + 1).value_or(*rows[r].max);
    if (const std::optional<double> points = FieldNumber(first[r] + 2)) *rows[r].points = static_cast<int>(*points);
  }
}

void T_TW_Dlg::CmModeChanged() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  // The mode is stored first, since the row names, the field names and FillThicknessCells below
  // all depend on it.
  s.mode = IsChecked(kTwTargetWedgeRadio) ? 0 : 1;
  s.wedgeAngleMode = IsChecked(kTwCalculateAngleRadio) ? 0 : 1;
  const bool twoWedges = s.mode == 1;
  for (int id : {kTwSecondWedgeLabel, kTwSecondWedgeList, kTwSecondWedgeKind}) ShowControl(id, twoWedges);
  SetText(kTwFirstWedgeLabel, twoWedges ? "Wedge Block 1" : "Wedge Block");
  SetText(kTwFirstRowLabel, RowName(s.mode, 0));
  SetText(kTwSecondRowLabel, RowName(s.mode, 1));
  NameThicknessCells(s.mode);
  ShowWedgeKinds();
  FillThicknessCells();
}

void T_TW_Dlg::CmWedgeSelected() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  // With no wedges the lists are empty, so the indices keep the -1 set by SetupWindow.
  if (wedgeCount_ > 0) {
    s.wedge1Index = SelectedIndex(kTwFirstWedgeList);
    s.wedge2Index = SelectedIndex(kTwSecondWedgeList);
  }
  ShowWedgeKinds();
}

void T_TW_Dlg::ShowWedgeKinds() {
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  const BLOCK_Wedge* first = WedgeAt(s.wedge1Index);
  const BLOCK_Wedge* second = WedgeAt(s.wedge2Index);
  SetText(kTwFirstWedgeKind, first ? WedgeKindText(*first) : "");
  SetText(kTwSecondWedgeKind, second ? WedgeKindText(*second) : "");
}

// Sets the limits as fractions of the greatest useful thickness: a value of 100 gives 5 to 80 for
// the target and 1 to 70 for a wedge. Both wedges are calculated in either mode, so switching
// modes later finds their ranges filled.
void T_TW_Dlg::CmCalculateMinMax() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  const Ccalc nucleus(*gSelectedNucleus);
  const double T = thicknessLimit_(nucleus);
  s.targetMin = 0.05 * T;
  s.targetMax = 0.8 * T;
  if (wedgeCount_ > 0) {
    Compound& target = gTargetBlock->Material();
    // thicknessLimit_ is given only the nucleus and works on the target block, so each wedge's
    // material is lent to the target for the calculation. This copy must be assigned back
    // afterwards, or the target would keep the material of a wedge.
    const Compound kept(target);
    const auto wedgeRange = [&](int list, double& min, double& max) {
      BLOCK_Wedge* wedge = WedgeAt(SelectedIndex(list));
      // With no wedge selected the range stays as it was.
      if (wedge == nullptr) return;
      target.Assign(wedge->Material());
      const double W = thicknessLimit_(nucleus);
      min = 0.01 * W;
      max = 0.7 * W;
    };
    wedgeRange(kTwFirstWedgeList, s.wedge1Min, s.wedge1Max);
    wedgeRange(kTwSecondWedgeList, s.wedge2Min, s.wedge2Max);
    target.Assign(kept);
  }
  FillThicknessCells();
}

// True means CmOk may go on. The question comes up only for a wedge shape with profile 0 or 1
// whose Resolve gives null. No goes on regardless, Cancel stops, and Yes goes on only if the wedge
// dialog is closed with OK.
bool T_TW_Dlg::FirstWedgeHasLastBlock() {
  BLOCK_Wedge* wedge = WedgeAt(gTargetWedgeSettings.wedge1Index);
  if (wedge == nullptr || wedge->Shape() != kWedgeShape || wedge->wantedProfile < 0 || wedge->wantedProfile > 1 ||
      wedge->Resolve() != nullptr)
    return true;
  const int answer = User().MessageBox(
      "The first wedge block\n\rdoes not have a stated\n\r@last block for optimization.\n\r\n\rWould you like to "
      "correct it?",
      std::string(kProductName) + " attention", mb::kYesNoCancel | mb::kIconQuestion);
  if (answer == kIdNo) return true;
  if (answer != kIdYes) return false;
  return TWedgeDlg(this, *wedge).Execute() == kIdOk;
}

void T_TW_Dlg::CmOk() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  // This also refuses the two-wedge mode on a line with fewer than two wedges: both indices are
  // then 0, or both -1.
  if (s.mode == 1 && s.wedge1Index == s.wedge2Index) {
    User().MessageBox("The First Wedge block\nis identical to\nthe Second Wedge block!",
                      "Optimization mode: Wedge & Wedge", mb::kOk | mb::kIconError);
    return;
  }
  // Both checks come before the ranges are normalised; a return here leaves the dialog open for
  // correction.
  if (!FirstWedgeHasLastBlock()) return;
  // No selection counts as entry 0, "no keep value".
  s.keepIndex = std::max(SelectedIndex(kTwKeepList), 0);
  // Reversed limits are swapped, fewer than one point is one, and one point scans its min alone.
  NormaliseRfScanRange(s.targetMin, s.targetMax, s.targetPoints);
  // The wedge ranges are normalised in both modes, including one that the current mode does not
  // show.
  NormaliseRfScanRange(s.wedge1Min, s.wedge1Max, s.wedge1Points);
  NormaliseRfScanRange(s.wedge2Min, s.wedge2Max, s.wedge2Points);
  ReadSharedScanFields(*this, s);
  s.wedgeAngleMode = IsChecked(kTwCalculateAngleRadio) ? 0 : 1;
  CloseWindow(kIdOk);
}

void T_TW_Dlg::CmCancel() {
  // Restored before the base class closes the dialog, so the caller already finds the earlier
  // values.
  gTargetWedgeSettings.wedge1Index = savedWedge1Index_;
  gTargetWedgeSettings.mode = savedMode_;
  Dialog::CmCancel();
}

void T_TW_Dlg::CmBrowse() {
  // The label changes only when a file was chosen; otherwise the old name stays.
  if (ChooseAnalysisLog(gTargetWedgeFitFile)) ShowLogFileName();
}

void T_TW_Dlg::ShowLogFileName() { SetText(kTwLogNameText, ExtractFileName(gTargetWedgeFitFile, true)); }

void RegisterTargetWedgeDialog() {
  RegisterDialog(kTargetWedgeDialog, [](QWidget* parent, Creglage& nucleus) {
    // The dialog calculates with gSelectedNucleus, so the caller's nucleus is copied there first.
    // The copy is skipped when both are the same object.
    if (gSelectedNucleus != &nucleus) gSelectedNucleus->Assign(nucleus);
    return T_TW_Dlg(parent, gTargetWedgeSettings.chargeStateSearch != 0).Execute();
  });
}

}  // namespace zefa::ui
