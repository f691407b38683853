/*
 * Connects the Coulomb-fission settings dialog to the global options and to the plots and dialogs
 * behind its buttons. SetupWindow copies the options into the controls and CmOk copies them back,
 * telling the parent to refresh only when a value differs. The normalization choice bypasses this
 * path and is stored at the click. Plots and the evaporation settings are reached through the
 * dialog registry and need a selected nucleus.
 */
#include "editors/fission/coulomb_fission_dialog.h"

#include "platform/ui/cell_numbers.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/fission/refresh_commands.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kCoulombFissionOptionGroup = 16;
constexpr int kReadLength = 13;
// The plots open through the dialog registry under their button ids.
constexpr int kPlotButtons[] = {kEmExcitationPlotButton, kEmVersusEnergyPlotButton, kFissionSummaryPlotButton,
                                kFissionPartialPlotButton};

// Runs a registered dialog on the selected nucleus; OK sends the refresh commands to the parent.
void RunAndRefresh(int resourceId, Dialog& dialog) {
  // The registered dialog takes the nucleus by reference, so without a selection there is nothing
  // to run.
  if (gSelectedNucleus == nullptr) return;
  if (RunRegisteredDialog(resourceId, &dialog, *gSelectedNucleus) == kIdOk)
    SendRefreshCommands(dialog);
}

}  // namespace

TMechanismCoulombFissionDlg::TMechanismCoulombFissionDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId) {
  SetTextLimit(kFisManualExCell, kReadLength);
  SetTextLimit(kFisManualCsCell, kReadLength);
  SetNumberField(kFisManualExCell, "Excitation energy", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kFisManualCsCell, "Cross section", InUnit(kNonNegativeRange, "mb"));
  // The handlers stay idle until SetupWindow calls SetReady, so filling the controls does not
  // trigger them; SetupWindow then calls EnableManualCells itself.
  for (int id : {kFisAverageRadio, kFisThreePointsRadio, kFisManualRadio}) OnCommand(id, [this] {
      if (IsReady()) EnableManualCells();
    });
  for (int id : {kNormalizationConstantRadio, kNormalizationChannelRadio}) OnCommand(id, [this] {
      // Written at once and not in CmOk, so the plot buttons of the open dialog already see the
      // new choice.
      if (IsReady()) gCoulombFissionNormalization = IsChecked(kNormalizationConstantRadio) ? 0 : 1;
    });
  OnCommand(kFisPropertiesButton, [this] {
    if (TFissionPropertiesDlg(this).Execute() == kIdOk) SendRefreshCommands(*this);
  });
  OnCommand(kEvaporationSettingsButton, [this] { RunAndRefresh(kEvaporationSettingsDialog, *this); });
  // The id is captured by value because the handler runs long after the loop variable is gone.
  for (int id : kPlotButtons) OnCommand(id, [this, id] {
      if (gSelectedNucleus != nullptr) RunRegisteredDialog(id, this, *gSelectedNucleus);
    });
  OnCommand(kExcitationFunctionPlotButton, [this] { RunExcitationFunctionPlot(); });
}

void TMechanismCoulombFissionDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  SetChecked(gCoulombFissionNormalization == 0 ? kNormalizationConstantRadio : kNormalizationChannelRadio);
  // The three radio ids are consecutive, so the option value is the offset: 2 gives 3357, the
  // manual button. A value outside 0 to 2 leaves all three unchecked.
  if (o.FisDeexcitFunctionPoints >= 0 && o.FisDeexcitFunctionPoints <= 2)
    SetChecked(kFisAverageRadio + o.FisDeexcitFunctionPoints);
  EnableControl(kFisThreePointsRadio, false);
  SetText(kFisManualExCell, TidyNumber("%.3f", o.FisEXmanually));
  SetText(kFisManualCsCell, TidyNumber("%.5g", o.FisCSmanually));
  SetReady(true);
  EnableManualCells();
}

void TMechanismCoulombFissionDlg::EnableManualCells() {
  const bool manual = IsChecked(kFisManualRadio);
  EnableControl(kFisManualExCell, manual);
  EnableControl(kFisManualCsCell, manual);
}

void TMechanismCoulombFissionDlg::RunExcitationFunctionPlot() {
  if (gSelectedNucleus == nullptr) return;
  // The request dialog comes first because it asks for what the plot is to show; cancelling it
  // also drops the plot.
  if (RunRegisteredDialog(kExcitationFunctionsRequest, this, *gSelectedNucleus) != kIdCancel)
    RunRegisteredDialog(kExcitationFunctionPlotButton, this, *gSelectedNucleus);
}

void TMechanismCoulombFissionDlg::CmOk() {
  ProgramOptions& o = *gOptions;
  bool changed = false;
  // If no button is checked, the stored mode stays and does not count as a change. With 0 stored
  // and the manual button checked, the loop ends at i = 2, stores 2 and reports a change.
  for (int i = 0; i < 3; ++i)
    if (IsChecked(kFisAverageRadio + i)) {
      changed = o.FisDeexcitFunctionPoints != i;
      o.FisDeexcitFunctionPoints = i;
      break;
    }
  // The cells are read only in manual mode; in the other modes the stored energy and cross section
  // stay as they were.
  if (o.FisDeexcitFunctionPoints == 2) {
    const double ex = CellDouble(Text(kFisManualExCell).substr(0, kReadLength));
    const double cs = CellDouble(Text(kFisManualCsCell).substr(0, kReadLength));
    // Keeps a change already found in the mode, so either a new mode or a new number leads to the
    // refresh.
    changed = changed || ex != o.FisEXmanually || cs != o.FisCSmanually;
    o.FisEXmanually = ex;
    o.FisCSmanually = cs;
  }
  if (IsChecked(kCoulombFissionMakeDefault)) MarkOptionGroupChanged(kCoulombFissionOptionGroup);
  if (changed) SendRefreshCommands(*this);
  CloseWindow(kIdOk);
}

void TMechanismCoulombFissionDlg::CmHelp() { OpenHelpDocument("7_1/zefa++_7_1.pdf"); }

}  // namespace zefa::ui
