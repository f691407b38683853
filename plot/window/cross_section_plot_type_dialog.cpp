/*
 * Lets the user choose a plot type, an axis, limits with a parity filter and a dimension, editing
 * the caller's two records directly while the dialog is open. The constructor fills the records
 * from the gLocalLine globals, and CheckAndAccept writes them back once the dialog has closed.
 * Control events lead to virtual handlers, which TPlotCSnewDlg overrides to keep its method list
 * in step with limits, type and dimension. The base SetupWindow already calls those handlers, so
 * overrides must cope with running before the derived set-up has filled its own state. Code that
 * sets controls itself suspends notifications and then calls the handlers it needs.
 */
#include "plot/window/cross_section_plot_type_dialog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "foundation/charge_state_setting.h"
#include "plot/chart_axes.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kAxisCount = 5;
constexpr int kParityCount = 3;
// Resources that show all nine plot types; the others show the line types.
constexpr std::array<int, 8> kNineTypeResources = {18823, 18824, 18826, 18827, 18828, 18829, 18830, 18831};
// Default method by list mode 0..10.
constexpr std::array<int, 11> kDefaultMethods = {3, 0, 0, 0, 3, 3, 3, 0, 0, 0, 1};
constexpr int kNZChartUpper = 200;

// Z of the setting nucleus, or 1 when none is set; it replaces limits that were never chosen.
int SettingZ() { return gSettingNucleus ? gSettingNucleus->GetZ() : 1; }

// Needs radio ids that run on without gaps from firstId. With none checked the result is 0, the
// first choice.
int CheckedIndex(const Dialog& dialog, int firstId, int count) {
  for (int i = 0; i < count; ++i)
    if (dialog.IsChecked(firstId + i)) return i;
  return 0;
}

}  // namespace

// --- TPlotCS2Dlg ---------------------------------------------------------------

TPlotCS2Dlg::TPlotCS2Dlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId)
    : Dialog(parent, resourceId), type_(type), range_(range) {
  // The type and axis are clamped because they index kPlotTypes and select radio ids by offset.
  type_.type = std::clamp(gLocalLineKind, 0, kPlotTypeCount - 1);
  type_.axis = std::clamp(gLocalLineAxis, 0, kAxisCount - 1);
  // The unset markers stand for limits not chosen yet. With a setting nucleus of Z = 20 and both
  // unset, the range starts as 20..20, a single value.
  range_.lower = gLocalLineValue == kUnsetLowerLimit ? SettingZ() : gLocalLineValue;
  range_.upper = gLocalLineValue2 == kUnsetUpperLimit ? SettingZ() : gLocalLineValue2;
  range_.method = gLocalLineMethod;
  range_.parity = gLocalLineParity;
  // Wraps a handler so that it runs only while the dialog is ready, which keeps set-up from being
  // taken for user input. The call through the member pointer is still virtual, so an override in
  // a derived class is the one that runs.
  const auto ready = [this](void (TPlotCS2Dlg::*handler)()) {
    return [this, handler] {
      if (IsReady()) (this->*handler)();
    };
  };
  for (int i = 0; i < kPlotTypeCount; ++i) OnCommand(kPlotTypeRadio + i, ready(&TPlotCS2Dlg::PlotTypeChanged));
  for (int i = 0; i < kAxisCount; ++i)
    OnCommand(kAxisRadio + i, [this] {
      if (IsReady()) type_.axis = CheckedIndex(*this, kAxisRadio, kAxisCount);
    });
  for (int i = 0; i < kParityCount; ++i) OnCommand(kParityRadio + i, ready(&TPlotCS2Dlg::ParityChanged));
  for (int id : {kOneDimensionalRadio, kTwoDimensionalRadio}) OnCommand(id, ready(&TPlotCS2Dlg::DimensionChanged));
  OnCommand(kNZChartButton, ready(&TPlotCS2Dlg::PresetNZChart));
  OnChange(kLowerLimitEdit, [this] { LowerLimitChanged(); });
  OnChange(kUpperLimitEdit, [this] { UpperLimitChanged(); });
}

void TPlotCS2Dlg::SetupWindow() {
  const bool nineTypes = std::ranges::find(kNineTypeResources, ResourceId()) != kNineTypeResources.end();
  for (int i = kLastLinePlotType + 1; i < kPlotTypeCount; ++i) ShowControl(kPlotTypeRadio + i, nineTypes);
  // With the other types hidden, a remembered type above the line types would have no visible
  // radio, so it is lowered to the last line type.
  if (!nineTypes) type_.type = std::min(type_.type, kLastLinePlotType);
  SetChecked(kPlotTypeRadio + type_.type);
  // The caller passes kNoAxisChoice in the record as a request. It is read once here and the field
  // is set back to 0.
  axisChoiceOff_ = type_.axisMarker == kNoAxisChoice;
  if (axisChoiceOff_) {
    type_.axisMarker = 0;
    EnableControl(kAxisGroup, false);
  }
  SetChecked(kParityRadio + std::clamp(range_.parity, 0, kParityCount - 1));
  SetChecked(gTwoDimensionalPlot ? kTwoDimensionalRadio : kOneDimensionalRadio);
  SetText(kLowerLimitEdit, Format("%d", range_.lower));
  SetText(kUpperLimitEdit, Format("%d", range_.upper));
  SetReady(true);
  // Called directly because the radios set above do not by themselves update what depends on them:
  // axis choices, limit labels and ranges, and the parity radios.
  PlotTypeChanged();
  ParityChanged();
  // An unattended run takes the start values once the member's set-up is done.
  if (gUnattendedRun != 0) QMetaObject::invokeMethod(this, [this] { CheckAndAccept(); }, Qt::QueuedConnection);
}

bool TPlotCS2Dlg::TwoDimensional() const { return IsChecked(kTwoDimensionalRadio); }

void TPlotCS2Dlg::PlotTypeChanged() {
  type_.type = CheckedIndex(*this, kPlotTypeRadio, kPlotTypeCount);
  UpdateAxisChoices();
  UpdateLimitControls();
}

void TPlotCS2Dlg::UpdateAxisChoices() {
  const bool line = type_.type <= kLastLinePlotType;
  // Axis i is the quantity that line type i holds constant, so it cannot also be the axis: type 1
  // disables axis radio 1, and a current axis of 1 is replaced by the type's default. For the
  // other types the whole axis choice is disabled and the default is used.
  for (int i = 0; i < kAxisCount; ++i) EnableControl(kAxisRadio + i, line && i != type_.type);
  if (!line || type_.axis == type_.type) type_.axis = kPlotTypes[type_.type].defaultAxis;
  const auto quiet = SuspendNotifications();
  SetChecked(kAxisRadio + type_.axis);
}

void TPlotCS2Dlg::UpdateLimitControls() {
  const PlotTypeRow& row = kPlotTypes[type_.type];
  SetText(kLowerLimitLabel, std::string(row.fixedName) + "min = ");
  SetText(kUpperLimitLabel, std::string(row.fixedName) + "max = ");
  // The labels, field names and permitted range come from the type's row, so they have to be
  // renewed whenever the type changes.
  const QuantityRange limits{static_cast<double>(row.lowest), static_cast<double>(row.highest), true, true, "", true};
  SetNumberField(kLowerLimitEdit, std::string(row.fixedName) + "min", limits);
  SetNumberField(kUpperLimitEdit, std::string(row.fixedName) + "max", limits);
}

bool TPlotCS2Dlg::ReadLimit(int id, int& limit) const {
  const std::optional<double> value = FieldNumber(id);
  if (!value) return false;
  // The cast drops a fraction, so 12.7 becomes 12. If the field holds no number, the function has
  // returned above and the last valid limit stays.
  limit = static_cast<int>(*value);
  return true;
}

void TPlotCS2Dlg::LowerLimitChanged() {
  // ParityChanged follows because the parity filter depends on whether the limits still form a
  // range. Being virtual, it also carries limit changes to derived dialogs.
  if (ReadLimit(kLowerLimitEdit, range_.lower)) ParityChanged();
}

void TPlotCS2Dlg::UpperLimitChanged() {
  if (ReadLimit(kUpperLimitEdit, range_.upper)) ParityChanged();
}

void TPlotCS2Dlg::ParityChanged() {
  range_.parity = CheckedIndex(*this, kParityRadio, kParityCount);
  // A parity filter needs more than one value. For 20..20 it falls back to 0 and both filter
  // radios are disabled; 20..21 enables them again.
  const bool range = range_.lower < range_.upper;
  if (range_.parity > 0 && !range) {
    range_.parity = 0;
    const auto quiet = SuspendNotifications();
    SetChecked(kParityRadio);
  }
  EnableControl(kParityRadio + 1, range);
  EnableControl(kParityRadio + 2, range);
}

void TPlotCS2Dlg::DimensionChanged() {
  // The dimension goes into its global at once, unlike the limits, type and axis, which wait for
  // CheckAndAccept.
  gTwoDimensionalPlot = TwoDimensional() ? 1 : 0;
  SetText(kAxisGroup, gTwoDimensionalPlot ? "Vertical Axis" : "function of");
}

void TPlotCS2Dlg::CheckAndAccept() {
  // Equal limits pass, as they mean a single value.
  if (range_.upper < range_.lower) {
    User().MessageBox("Upper Limit < Lower Limit", "Error!", mb::kOk | mb::kIconError);
    return;
  }
  CloseWindow(kIdOk);
  if (isVisible()) return;  // a limit outside its range was refused
  // Reached only after the window has closed, so a refused choice does not replace the remembered
  // one.
  gLocalLineValue2 = range_.upper;
  gLocalLineMethod = range_.method;
  gLocalLineParity = range_.parity;
  gLocalLineValue = range_.lower;
  gLocalLineKind = type_.type;
  gLocalLineAxis = type_.axis;
}

void TPlotCS2Dlg::PresetNZChart() {
  {
    // The three radios are set silently as a group and the handlers are then called by hand, so no
    // handler sees a half-made preset.
    const auto quiet = SuspendNotifications();
    SetChecked(kParityRadio);
    SetChecked(kTwoDimensionalRadio);
    SetChecked(kPlotTypeRadio + kPlotIsotones);
  }
  ParityChanged();
  DimensionChanged();
  PlotTypeChanged();
  {
    const auto quiet = SuspendNotifications();
    // The limits are entered after PlotTypeChanged, which has by then given both fields the names
    // and range for isotones. The handlers below then read the texts into range_.
    SetText(kUpperLimitEdit, Format("%d", kNZChartUpper));
    SetText(kLowerLimitEdit, "0");
  }
  UpperLimitChanged();
  LowerLimitChanged();
  const auto quiet = SuspendNotifications();
  // Set last because PlotTypeChanged keeps an earlier axis if it is still valid. Notifications are
  // off, so the record is assigned by hand.
  SetChecked(kAxisRadio + kAxisZ);
  type_.axis = kAxisZ;
}

// --- TPlotCSnewDlg -------------------------------------------------------------

TPlotCSnewDlg::TPlotCSnewDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int mode,
                             int resourceId)
    : TPlotCS2Dlg(parent, type, range, resourceId), mode_(mode) {
  OnChange(kMethodList, [this] { range_.method = SelectedIndex(kMethodList); });
}

void TPlotCSnewDlg::FillMethods() {
  std::vector<std::string> entries;
  if (mode_ == kProjectileFragmentation) {
    entries.assign(kFragmentationMethodLabels.begin(), kFragmentationMethodLabels.end());
    if (!gAbrasionAblationModelName.empty()) entries[kAbrasionAblation] = gAbrasionAblationModelName;
  } else if (mode_ == kFusionResidue) {
    entries.push_back(gFusionEvaporationModelName);
  } else {
    entries.push_back(" ");
  }
  if (gUserCrossSections != nullptr && gOptions->CrossSectionFitFile == 1 &&
      gUserCrossSections->Count(gOptions->MainMechanism) > 0)
    entries.push_back("User CS file");
  // "All methods" needs at least two entries to combine and is left out for a systematics plot. It
  // must stay last, since AllMethodsEntry takes it as methodCount_ - 1: a fusion model plus the
  // user file gives three entries with "All methods" at 2.
  hasAllMethods_ = entries.size() > 1 && range_.systematicsMarker != kSystematicsPlot;
  if (hasAllMethods_) entries.push_back("All methods");
  methodCount_ = static_cast<int>(entries.size());
  FillList(kMethodList, entries);
}

void TPlotCSnewDlg::SetupWindow() {
  TPlotCS2Dlg::SetupWindow();
  // The base set-up has already switched the dialog to ready; it is switched off again while the
  // list is filled.
  SetReady(false);
  if (range_.systematicsMarker == kSystematicsPlot) {
    gTwoDimensionalPlot = 0;
    SetChecked(kOneDimensionalRadio);
  }
  FillMethods();
  // Starts from the last entry, which is "All methods" where offered. The two handler calls below
  // then correct it: 20..20 in one dimension keeps it, while 10..30 moves to the default method.
  SelectMethod(methodCount_ - 1);
  EnableControl(kMethodList, methodCount_ > 1);
  SetReady(true);
  UpperLimitChanged();
  DimensionChanged();
}

int TPlotCSnewDlg::DefaultMethod() const {
  // A mode outside the table takes method 0, and the result is capped at the last entry. Mode 10
  // asks for 1, but with the single entry " " it gets 0.
  const int method = mode_ >= 0 && mode_ < static_cast<int>(kDefaultMethods.size()) ? kDefaultMethods[mode_] : 0;
  return std::min(method, methodCount_ - 1);
}

void TPlotCSnewDlg::SelectMethod(int index) {
  // AllMethodsEntry gives -1 when that entry is not offered, and also during the base set-up,
  // before the list exists; the current method then stays.
  if (index < 0) return;
  range_.method = index;
  SelectIndex(kMethodList, index);
}

void TPlotCSnewDlg::PlotTypeChanged() {
  TPlotCS2Dlg::PlotTypeChanged();
  const bool line = type_.type <= kLastLinePlotType;
  // Types beyond the line types are drawn in one dimension with all methods where offered, so the
  // dimension radios are set and locked. DimensionChanged afterwards brings the global and the
  // axis caption into line.
  if (!line) {
    const auto quiet = SuspendNotifications();
    SetChecked(kOneDimensionalRadio);
    SelectMethod(AllMethodsEntry());
  }
  EnableControl(kOneDimensionalRadio, line);
  EnableControl(kTwoDimensionalRadio, line);
  DimensionChanged();
}

void TPlotCSnewDlg::FollowLimits() {
  if (type_.type > kLastLinePlotType || !hasAllMethods_) return;
  // Going from 20..20 to 20..30 replaces "All methods" by the default, but a method picked by hand
  // for a range survives further limit changes until the limits meet again.
  if (range_.lower == range_.upper)
    SelectMethod(AllMethodsEntry());
  else if (range_.method == AllMethodsEntry())
    SelectMethod(DefaultMethod());
}

void TPlotCSnewDlg::LowerLimitChanged() {
  TPlotCS2Dlg::LowerLimitChanged();
  FollowLimits();
}

void TPlotCSnewDlg::UpperLimitChanged() {
  TPlotCS2Dlg::UpperLimitChanged();
  FollowLimits();
}

void TPlotCSnewDlg::DimensionChanged() {
  TPlotCS2Dlg::DimensionChanged();
  if (TwoDimensional() && range_.lower != range_.upper && hasAllMethods_) SelectMethod(DefaultMethod());
}

void TPlotCSnewDlg::CheckAndAccept() {
  range_.method = SelectedIndex(kMethodList);
  // Checked once more on acceptance, because the user can pick "All methods" from the list after
  // the last limit or dimension change.
  if ((TwoDimensional() || range_.lower != range_.upper) && range_.method == AllMethodsEntry() &&
      type_.type <= kLastLinePlotType)
    range_.method = DefaultMethod();
  TPlotCS2Dlg::CheckAndAccept();
}

}  // namespace zefa::ui
