/*
 * Edits the chart state, discovery mark and state colours of nuclei, and the options that decide
 * what the nuclide chart shows. Display options go straight into the global options, so the
 * constructor takes a snapshot that CmCancel writes back. State, discovery and colour changes lie
 * outside that snapshot; the first two are written to their tables at once. Several handlers do
 * nothing until SetupWindow has called SetReady, which keeps the filling of the cells from being
 * taken for input.
 */
#include "tools/dialogs/isotopes_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "editors/design_matrices/colour_control.h"
#include "foundation/chart_tables.h"
#include "foundation/element_names.h"
#include "foundation/mass_source_text.h"
#include "foundation/nuclear_properties.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/system_dialogs.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "tools/nucleardata/nuclide_state_search.h"
#include "views/dialog_registry.h"
#include "views/nucleus_report_window.h"

namespace zefa::ui {

namespace {

constexpr int kIsotopesPickInPlace = 1;
constexpr int kThresholdTextLimit = 15;
constexpr int kIsotopeStateCount = 19;

// The chart, then the navigation map closed and opened again.
void RefreshMainWindow() {
  // The toggle is sent twice so that the navigation map ends in the state it started from, rebuilt
  // over the refreshed chart.
  Send(gMainWindowTarget, kCmRefreshIsoTable);
  Send(gMainWindowTarget, kCmToggleNavigation);
  Send(gMainWindowTarget, kCmToggleNavigation);
}


void ReportUnwritten(const std::string& path) {
  User().MessageBox("The table could not be written to \"" + path + "\".", "Error!", mb::kOk | mb::kIconError);
}

// The states changed enter the rates: the results calculated with others go
// (the request is judged as every change of what enters them).
void WriteNuclideStates() {
  // A failed write is reported but does not stop the request below: the states in memory have
  // changed either way, and earlier results no longer match them.
  if (!WriteNuclideStateTable()) ReportUnwritten(NuclideStateTablePath());
  Send(gMainWindowTarget, kCmClearCalculations);
}

std::vector<std::string> StateTexts() {
  // The position in the list is the state number itself. ChangeState and the colour handlers use
  // the selected index directly, so the texts must not be sorted or filtered.
  return {gNuclideStateText.begin(), gNuclideStateText.begin() + kIsotopeStateCount};
}

// The colour table and its control.
struct StateColourTable {
  int control;
  DecayColourTable* table;
};
// Pointers to the global colour tables are kept here, so a chosen colour is written straight into
// the table the control stands for.
const StateColourTable kStateColourTables[] = {{kElementColourControl, &gDecayFontColours},
                                               {kBackgroundColourControl, &gDecayBackgroundColours},
                                               {kRateColourControl, &gDecayLabelColours}};

}  // namespace

// The snapshot is taken in the initializer list, before any handler is connected that could change
// an option.
TIsotopDlg::TIsotopDlg(QWidget* parent, Celement& nucleus, int resourceId)
    : TCNSDlg(parent, nucleus, "Isotopes", kIsotopesPickInPlace, nullptr, true, resourceId),
      saved_(CurrentDisplayOptions()) {
  SetNumberField(kUnboundThresholdEdit, "Proton emitter half-life", InUnit(kNonNegativeRange, "s"));
  SetTextLimit(kUnboundThresholdEdit, kThresholdTextLimit);
  OnCommand(kIsotopeChangeButton, [this] { ChangeState(); });
  for (int id : {kShowIsomersBox, kShowUnboundBox, kShowUnknownBox}) OnCommand(id, [this] { ShowKindsChanged(); });
  OnCommand(kIncludeUnboundBox, [this] { IncludeUnboundChanged(); });
  OnChange(kUnboundThresholdEdit, [this] { ThresholdTyped(); });
  OnCommand(kDiscoveryHistoryBox, [this] { DiscoveryHistoryChanged(); });
  OnCommand(kDiscoveryAvailableBox, [this] { DiscoveryMarkChanged(); });
  OnCommand(kSeeHistoryButton, [this] { SeeHistory(); });
  OnChange(kColourStateCombo, [this] { ShowStateColours(); });
  for (const StateColourTable& colours : kStateColourTables) {
    // The control id is copied into the handler, which tells ChooseStateColour which colour table
    // was clicked. Other notifications of the control are ignored.
    connect(Control<TColorControl>(colours.control), &TColorControl::Notified, this,
            [this, id = colours.control](int notification) {
              if (notification == kColourControlClicked) ChooseStateColour(id);
            });
  }
  OnCommand(kTransformUnknownButton, [this] { TransformUnknown(); });
  OnCommand(kSearchBoundButton, [this] { SearchBound(); });
  OnCommand(kDecayAnalysisButton, [this] { OpenOther(kDecayAnalysisDialog); });
  OnCommand(kBranchRatioButton, [this] { OpenOther(kBranchingRatioDialog); });
}

TIsotopDlg::DisplayOptions TIsotopDlg::CurrentDisplayOptions() {
  const ProgramOptions& o = *gOptions;
  // The values must follow the order of the fields in DisplayOptions. Five of them are
  // neighbouring ints, so swapping two would still compile and restore the wrong options.
  return {o.ShowIsomers, o.ShowUnbound, o.ShowUnknown, o.IncludeUnbound, o.DiscoveryHistory,
          o.HalflifeThresholdUnbound, o.HalflifeThresholdStable, o.DecayBranchRatio};
}

void TIsotopDlg::RestoreDisplayOptions(const DisplayOptions& saved) {
  ProgramOptions& o = *gOptions;
  o.ShowIsomers = saved.showIsomers;
  o.ShowUnbound = saved.showUnbound;
  o.ShowUnknown = saved.showUnknown;
  o.IncludeUnbound = saved.includeUnbound;
  o.DiscoveryHistory = saved.discoveryHistory;
  o.HalflifeThresholdUnbound = saved.thresholdUnbound;
  o.HalflifeThresholdStable = saved.thresholdStable;
  o.DecayBranchRatio = saved.branchRatio;
}

void TIsotopDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  ShowControl(kStateText, false);
  SetChecked(kShowIsomersBox, gOptions->ShowIsomers == 1);
  SetChecked(kShowUnboundBox, gOptions->ShowUnbound == 1);
  SetChecked(kShowUnknownBox, gOptions->ShowUnknown == 1);
  SetChecked(kIncludeUnboundBox, gOptions->IncludeUnbound == 1);
  SetChecked(kDiscoveryHistoryBox, gOptions->DiscoveryHistory == 1);
  SetChecked(kIsotopesMakeDefault, false);
  EnableControl(kUnboundThresholdEdit, gOptions->IncludeUnbound == 1);
  SetText(kUnboundThresholdEdit, Format("%.2e", gOptions->HalflifeThresholdUnbound));
  SetText(kIsotopeMassSource, MassSourceText());
  for (int id : {kIsotopeStateCombo, kColourStateCombo}) FillList(id, StateTexts());
  // The lists and cells are filled before this call. The threshold is shown rounded, 1.2345e-3 as
  // 1.23e-03, and ThresholdTyped would store that rounded value if it took the filling for typing.
  // Refresh also returns early until the dialog is ready, so FinishSetup comes after.
  SetReady(true);
  FinishSetup();
  // A negative state has no place in the list, so the colour list then keeps the selection it has.
  if (GetNuclideState() >= 0) SelectIndex(kColourStateCombo, GetNuclideState());
  ShowStateColours();
}

void TIsotopDlg::CheckNucleus(bool forceError) {
  const int Z = edited_.GetZ();
  // The range test keeps a Z outside the name table from reading past it; the name is then left
  // empty.
  SetText(kIsotopeElementName, Z >= 0 && Z < static_cast<int>(gElementNames.size()) ? gElementNames[Z] : "");
  const bool discovered = GetDiscoveryState(edited_) != 0;
  SetChecked(kDiscoveryAvailableBox, discovered);
  ShowControl(kSeeHistoryButton, discovered);
  TCNSDlg::CheckNucleus(forceError);
}

void TIsotopDlg::Refresh() {
  if (!IsReady()) return;
  SelectIndex(kIsotopeStateCombo, GetNuclideState());
  // A nucleus absent from the chart lies beyond the masses and decay data: no figures for it.
  const bool onChart = GetNuclideState() > kStateAbsent;
  SetText(kIsotopeAtomicMass, onChart ? Format("%.4f", edited_.GetAtomicMass()) : "-");
  std::string modes = "-";
  // The text of the modes comes back through the pointer; off the chart the dash set above stays.
  if (onChart) DecayModes(edited_, &modes);
  SetText(kIsotopeDecayModes, modes);
}

void TIsotopDlg::ChangeState() {
  const int state = SelectedIndex(kIsotopeStateCombo);
  // Nothing is stored without a selected state, or for a nucleus whose own state is negative.
  if (!IsReady() || state < 0 || GetNuclideState() < 0) return;
  StoreChartState(edited_, state);
  activateWindow();
  // Brings the mass, decay modes and selected state in line with the state just stored.
  CheckNucleus(false);
}

void TIsotopDlg::ShowKindsChanged() {
  gOptions->ShowIsomers = IsChecked(kShowIsomersBox) ? 1 : 0;
  gOptions->ShowUnbound = IsChecked(kShowUnboundBox) ? 1 : 0;
  gOptions->ShowUnknown = IsChecked(kShowUnknownBox) ? 1 : 0;
  RefreshMainWindow();
}

void TIsotopDlg::IncludeUnboundChanged() {
  // The chart is not refreshed here: the option is handed to the search when SearchBound runs, and
  // until then it just decides whether the threshold can be typed.
  gOptions->IncludeUnbound = IsChecked(kIncludeUnboundBox) ? 1 : 0;
  EnableControl(kUnboundThresholdEdit, gOptions->IncludeUnbound == 1);
}

void TIsotopDlg::ThresholdTyped() {
  if (!IsReady()) return;
  // Text that is not a valid number gives no value, so the last good threshold stays in the
  // options while the user is still typing.
  if (const std::optional<double> seconds = FieldNumber(kUnboundThresholdEdit))
    gOptions->HalflifeThresholdUnbound = UnboundThresholdFromTyped(*seconds);
}

void TIsotopDlg::DiscoveryHistoryChanged() {
  gOptions->DiscoveryHistory = IsChecked(kDiscoveryHistoryBox) ? 1 : 0;
  Send(gMainWindowTarget, kCmRefreshIsoTable);
}

void TIsotopDlg::DiscoveryMarkChanged() {
  if (!IsReady()) return;
  SetDiscoveryState(edited_, IsChecked(kDiscoveryAvailableBox) ? 1 : 0);
  if (!WriteDiscoveryTable()) ReportUnwritten(DiscoveryTablePath());
  // The button follows the state read back from the discovery table, not the box.
  ShowControl(kSeeHistoryButton, GetDiscoveryState(edited_) != 0);
}

void TIsotopDlg::SeeHistory() {
  // The command carries no nucleus, so the selection has to be set before it is sent.
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(edited_);
  Send(gMainWindowTarget, kCmOpenDiscoveryDocument);
}

void TIsotopDlg::ShowStateColours() {
  const int state = SelectedIndex(kColourStateCombo);
  if (state < 0) return;
  for (const StateColourTable& colours : kStateColourTables)
    Control<TColorControl>(colours.control)->SetColour((*colours.table)[state]);
}

void TIsotopDlg::ChooseStateColour(int controlId) {
  const int state = SelectedIndex(kColourStateCombo);
  if (state < 0) return;
  for (const StateColourTable& colours : kStateColourTables) {
    if (colours.control != controlId) continue;
    const std::optional<Colour> chosen = ChooseColour((*colours.table)[state]);
    // Leaving the colour choice without a colour changes nothing and skips the redraw.
    if (!chosen) return;
    (*colours.table)[state] = *chosen;
  }
  ShowStateColours();
  RefreshMainWindow();
}

bool TIsotopDlg::ConfirmWholeTable() {
  return User().MessageBox(kWholeTableQuestion, "Isotopes", mb::kYesNo | mb::kIconQuestion) == kIdYes;
}

void TIsotopDlg::TransformUnknown() {
  if (!ConfirmWholeTable()) return;
  // The table changes in memory first, then goes to its file, and the chart and cells are redrawn
  // last so that they show the new states.
  TransformUnknownToAbsent();
  WriteNuclideStates();
  RefreshMainWindow();
  CheckNucleus(false);
}

void TIsotopDlg::SearchBound() {
  // The threshold goes into the search, so a broken number stops the operation before the question
  // is even asked.
  if (!NumbersValid() || !ConfirmWholeTable()) return;
  {
    // The inner block ends the gauge's life before the cells are checked again.
    TMyGauge gauge("Search particle bound isotopes", 300, 200);
    gauge.Start();
    MarkParticleBoundNuclei(gOptions->IncludeUnbound != 0, gOptions->HalflifeThresholdUnbound, &gauge);
    WriteNuclideStates();
    RefreshMainWindow();
    gauge.Finish();
  }
  CheckNucleus(false);
}

void TIsotopDlg::OpenOther(int resourceId) {
  if (gSelectedNucleus == nullptr) return;
  gSelectedNucleus->SetNucleus(edited_);
  // The parent and the nucleus are taken while this dialog is still open. After CloseWindow the
  // code uses just the local parent, the argument and the global selection, none of which belongs
  // to the dialog.
  QWidget* parent = parentWidget();
  CloseWindow(kIdCancel);
  RunRegisteredDialog(resourceId, parent, *gSelectedNucleus);
}

void TIsotopDlg::CmOk() {
  if (!NumbersValid()) return;
  // The options were changed as the boxes were clicked, so OK has nothing to copy; the default box
  // decides whether they also go into the program's ini file.
  if (IsChecked(kIsotopesMakeDefault)) WriteProgramIni();
  TCNSDlg::CmOk();
}

void TIsotopDlg::CmCancel() {
  // The options go back before the redraw, otherwise the chart would be drawn with the values
  // being given up.
  RestoreDisplayOptions(saved_);
  RefreshMainWindow();
  TCNSDlg::CmCancel();
}

void StoreChartState(const Celement& nucleus, int state) {
  // The state is stored before the refresh at the end, so the chart is redrawn with it.
  SetNuclideState(nucleus, state);
  WriteNuclideStates();
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(nucleus);
  Send(gMainWindowTarget, kCmRefreshIsoTable);
}

void RegisterIsotopesDialog() {
  RegisterModelessDialog<TIsotopDlg>(kIsotopesDialog, ModelessCount::kOneAtATime);
}

}  // namespace zefa::ui
