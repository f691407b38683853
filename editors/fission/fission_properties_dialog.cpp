/*
 * Edits the fission model options in gOptions through two dialogs, and registers both with the
 * barrier potential plot. Each dialog wires its cells in the constructor, fills them from gOptions
 * in SetupWindow and writes them back in CmOk once its checks have passed. The shells take another
 * path: ReadShellCells puts each valid cell into gOptions as it changes, savedShells_ keeps the
 * set found at opening for CmCancel, and shellInvalid_ blocks OK.
 */
#include "editors/fission/fission_properties_dialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/model_ranges.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/barrier_potential_plot.h"
#include "editors/fission/refresh_commands.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kFissionOptionGroup = 15;
constexpr unsigned kSuppressionOptionGroup = 20;

// The shells that the two buttons put into the cells.
constexpr std::array<FissionShell, 2> kOriginalShells = {{{82, -2.5, 1.4}, {90, -5.5, 0.16}}};

// Index of the first checked radio of ids first..first+count-1, or current when none is.
int RadioIndex(const Dialog& dialog, int first, int count, int current) {
  // The ids of a radio group must be consecutive: from kMomCutFirst with count 3, a checked 3318
  // gives 2.
  for (int i = 0; i < count; ++i)
    if (dialog.IsChecked(first + i)) return i;
  return current;
}

// Stores the value and tells whether it differed from the old one. Both arguments must have the
// same type, since T is deduced from each.
template <class T>
bool Assign(T& field, T value) {
  const bool changed = field != value;
  field = value;
  return changed;
}

}  // namespace

TFissionPropertiesDlg::TFissionPropertiesDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  // The shell cells and f keep their own bounds and messages at OK; the fields
  // refuse only what is no number of their kind.
  for (int i = 0; i < 2; ++i) {
    SetNumberField(kShellNCell + i, "N", kNonNegativeCountRange);
    SetNumberField(kShellDUCell + i, "dU", InUnit(kAnyNumber, "MeV"));
    SetNumberField(kShellCCell + i, "2C", InUnit(kAnyNumber, "MeV"));
    for (int id : {kShellNCell + i, kShellDUCell + i, kShellCCell + i}) OnChange(id, [this] { ReadShellCells(); });
  }
  SetNumberField(kFisFCell, "f", kNonNegativeRange);
  SetNumberField(kFisSigmaCell, "St.Dev.", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kBetaLightCell, "light deformation", kNonNegativeRange);
  SetNumberField(kBetaHeavyCell, "heavy deformation", kNonNegativeRange);
  SetNumberField(kTkeDistanceCell, "tip distance d", InUnit(kNonNegativeRange, "fm"));
  // Until SetupWindow has called SetReady(true), a command from these radios leaves the f cell
  // alone.
  for (int id : {kTxeDissipated, kTxeQValue}) OnCommand(id, [this] {
      if (IsReady()) UpdateFCell();
    });
  OnCommand(kOriginalShellsButton, [this] { PutShells(kOriginalShells); });
  OnCommand(kShells2005Button, [this] { PutShells(kDefaultFissionShells); });
  OnCommand(kSuppressionButton, [this] { RunSuppressionDialog(); });
  OnCommand(kPotentialPlotButton, [this] {
    if (gSelectedNucleus != nullptr) RunRegisteredDialog(kBarrierPotentialPlot, this, *gSelectedNucleus);
  });
}

void TFissionPropertiesDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  SetChecked(o.FisAngDistShape == 0 ? kAngIsotropic : kAngAnisotropic);
  EnableControl(kAngAnisotropic, false);
  // The clamp keeps the id within 3316..3318: a stored 7 checks 3318, and OK then stores 2.
  SetChecked(kMomCutFirst + std::clamp(o.FisMomCutForAngDist, 0, 2));
  SetChecked(o.FisTXEmethod == 0 ? kTxeDissipated : kTxeQValue);
  SetChecked(o.FisBetaFit == 0 ? kBetaManual : kBetaFit);
  SetText(kFisFCell, TidyNumber("%.5f", o.FisF));
  SetText(kFisSigmaCell, TidyNumber("%.5f", o.FisEXsigma));
  SetText(kBetaLightCell, TidyNumber("%.4f", o.FisBeta1));
  SetText(kBetaHeavyCell, TidyNumber("%.4f", o.FisBeta2));
  SetText(kTkeDistanceCell, TidyNumber("%.4f", o.FisTKEd));
  SetChecked(kFisOddEvenBox, o.FisOddEvenCorrections == 1);
  SetChecked(kFisPostScissionBox, o.FisPostScissionEvaporation == 1);
  // The copy has to be taken before the first ReadShellCells, which writes into the same gOptions
  // array.
  savedShells_ = o.FissionShells;
  for (int i = 0; i < 2; ++i) {
    SetText(kShellNCell + i, TidyNumber("%d", o.FissionShells[i].N));
    SetText(kShellDUCell + i, TidyNumber("%.3f", o.FissionShells[i].dU));
    SetText(kShellCCell + i, TidyNumber("%.3f", o.FissionShells[i].C));
  }
  shellInvalid_ = false;
  SetReady(true);
  UpdateFCell();
}

// f is editable only with the Q-value method, but CmOk checks its range whichever method is
// chosen.
void TFissionPropertiesDlg::UpdateFCell() { EnableControl(kFisFCell, IsChecked(kTxeQValue)); }

// Judges all six cells afresh on each change, so correcting the last bad cell lifts the block on
// OK. Cells are stored one by one: with a bad dU, the N and C beside it still reach gOptions while
// the shell keeps its former dU.
void TFissionPropertiesDlg::ReadShellCells() {
  shellInvalid_ = false;
  for (int i = 0; i < 2; ++i) {
    FissionShell& shell = gOptions->FissionShells[i];
    const std::optional<double> N = FieldNumber(kShellNCell + i);
    const std::optional<double> dU = FieldNumber(kShellDUCell + i);
    const std::optional<double> C = FieldNumber(kShellCCell + i);
    const bool valid[] = {N && kFissionShellNeutronRange.Contains(*N), dU && kFissionShellDepthRange.Contains(*dU),
                          C && kFissionShellWidthRange.Contains(*C)};
    if (valid[0]) shell.N = static_cast<int>(*N);
    if (valid[1]) shell.dU = *dU;
    if (valid[2]) shell.C = *C;
    for (bool v : valid) shellInvalid_ = shellInvalid_ || !v;
  }
}

// Fills both rows first and reads them back once at the end, so gOptions gets the complete set by
// the same path as typed cells. Cancel therefore undoes the buttons too.
void TFissionPropertiesDlg::PutShells(const std::array<FissionShell, 2>& shells) {
  SetReady(false);
  for (int i = 0; i < 2; ++i) {
    SetText(kShellNCell + i, TidyNumber("%d", shells[i].N));
    SetText(kShellDUCell + i, TidyNumber("%.3f", shells[i].dU));
    SetText(kShellCCell + i, TidyNumber("%.3f", shells[i].C));
  }
  SetReady(true);
  ReadShellCells();
}

// The suppression values are stored by their own dialog at its OK; a later Cancel here restores
// only the shells.
void TFissionPropertiesDlg::RunSuppressionDialog() {
  if (TFissionCS_SuppressionDlg(this).Execute() == kIdOk) NotifyParent();
}

void TFissionPropertiesDlg::NotifyParent() { SendRefreshCommands(*this); }

void TFissionPropertiesDlg::CmOk() {
  if (shellInvalid_) {
    User().MessageBox("1<N<500\n-50<dU<0\n0<C<30", "Check \"shell\" cells!", mb::kOk | mb::kIconError);
    return;
  }
  // A cell without a number counts as 0, which lies outside the bounds named in the message.
  const double f = FieldNumber(kFisFCell).value_or(0);
  if (!kFissionFactorRange.Contains(f)) {
    User().MessageBox("parameter should be\n\r0 < \"f\" <= 0.2", "Check \"f\"-cell!", mb::kOk | mb::kIconError);
    return;
  }
  ProgramOptions& o = *gOptions;
  // The |= matters: a short-circuiting || would skip the remaining Assign calls after the first
  // change. Cells without a number fall back to the current option and so count as unchanged.
  bool changed = Assign(o.FisF, f);
  changed |= Assign(o.FisEXsigma, FieldNumber(kFisSigmaCell).value_or(o.FisEXsigma));
  changed |= Assign(o.FisBeta1, FieldNumber(kBetaLightCell).value_or(o.FisBeta1));
  changed |= Assign(o.FisBeta2, FieldNumber(kBetaHeavyCell).value_or(o.FisBeta2));
  changed |= Assign(o.FisTKEd, FieldNumber(kTkeDistanceCell).value_or(o.FisTKEd));
  changed |= Assign(o.FisAngDistShape, RadioIndex(*this, kAngIsotropic, 2, o.FisAngDistShape));
  changed |= Assign(o.FisTXEmethod, RadioIndex(*this, kTxeDissipated, 2, o.FisTXEmethod));
  changed |= Assign(o.FisBetaFit, RadioIndex(*this, kBetaManual, 2, o.FisBetaFit));
  changed |= Assign(o.FisMomCutForAngDist, RadioIndex(*this, kMomCutFirst, 3, o.FisMomCutForAngDist));
  changed |= Assign(o.FisOddEvenCorrections, IsChecked(kFisOddEvenBox) ? 1 : 0);
  changed |= Assign(o.FisPostScissionEvaporation, IsChecked(kFisPostScissionBox) ? 1 : 0);
  // The group is marked whenever the box is checked, even if no value changed.
  if (IsChecked(kFissionMakeDefault)) MarkOptionGroupChanged(kFissionOptionGroup);
  if (changed) NotifyParent();
  CloseWindow(kIdOk);
}

void TFissionPropertiesDlg::CmCancel() {
  // Only the shells need restoring, because the other fields are not written before OK.
  gOptions->FissionShells = savedShells_;
  Dialog::CmCancel();
}

TFissionCS_SuppressionDlg::TFissionCS_SuppressionDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  for (int id : {kSuppressionGlobalCell, kSuppressionTkeCell}) {
    SetTextLimit(id, 14);
    // The cells accept any number here; the range 0 to 1 is left to CmOk. A text such as 1.000e-10
    // takes 9 of the 14 characters.
    SetNumberField(id, id == kSuppressionGlobalCell ? "Suppression to keep in memory" : "Suppression for TKE plots", kAnyNumber);
  }
}

void TFissionCS_SuppressionDlg::SetupWindow() {
  SetText(kSuppressionGlobalCell, TidyNumber("%.3e", gOptions->FisCSGlobal));
  SetText(kSuppressionTkeCell, TidyNumber("%.3e", gOptions->FisCSTKE));
}

void TFissionCS_SuppressionDlg::CmOk() {
  const double global = FieldNumber(kSuppressionGlobalCell).value_or(0);
  const double tke = FieldNumber(kSuppressionTkeCell).value_or(0);
  // Both values are tested before either is stored: 1e-5 beside 1 is refused and leaves both
  // options as they were. The negated test also refuses a NaN, and a cell without a number arrives
  // as 0 and fails.
  for (double x : {global, tke})
    if (!(x > 0 && x < 1)) {
      User().MessageBox("Value range:  0<x<1", "Check cells!", mb::kOk | mb::kIconInformation);
      return;
    }
  gOptions->FisCSGlobal = global;
  gOptions->FisCSTKE = tke;
  if (IsChecked(kFissionMakeDefault)) MarkOptionGroupChanged(kSuppressionOptionGroup);
  CloseWindow(kIdOk);
}

void RegisterFissionPropertiesDialogs() {
  RegisterDialog(kFissionPropertiesDialog,
                 [](QWidget* parent, Creglage&) { return TFissionPropertiesDlg(parent).Execute(); });
  RegisterDialog(kFissionSuppressionDialog,
                 [](QWidget* parent, Creglage&) { return TFissionCS_SuppressionDlg(parent).Execute(); });
  // The plot has no OK or Cancel of its own, so it reports kIdOk. The plot button of the
  // properties dialog finds it through this registration.
  RegisterDialog(kBarrierPotentialPlot, [](QWidget* parent, Creglage&) {
    PlotFissionBarrierPotential(parent);
    return kIdOk;
  });
}

}  // namespace zefa::ui
