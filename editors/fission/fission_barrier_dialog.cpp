/*
 * Edits the fission-barrier options and shows their effect on the current nucleus at once. An
 * accepted cell, a check box or a selector button leads to ReadSettings, which writes the global
 * options and calls Refresh; Refresh computes the displayed figures from those globals, not from
 * the cells. SetupWindow keeps a copy of the live settings before anything can change them, and
 * CmCancel puts it back. The model and the fallback model wait for CmOk. The file also registers
 * the dialog and the chain plot under their dialog numbers.
 */
#include "editors/fission/fission_barrier_dialog.h"

#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "deexcitation/barrier_fit.h"
#include "deexcitation/data_set_labels.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/fission_barrier_chains.h"
#include "editors/fission/fission_barrier_plot.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kOptionGroup = 21;
constexpr int kSelectorCount = 3;
constexpr int kFallbackModelCount = 3;
constexpr const char* kBarfitInvalidCaption = "0 - \"Barfit\" -> invalid for this istope(A,Z)";
constexpr const char* kNotInstalledMark = " (table not installed)";

// Kept outside the dialog object and outside LiveSettings, so the last accepted Lx survives
// closing the dialog, also by Cancel.
int gDisplayMomentum = 10;

std::string Value(double value) { return TidyNumber("%.2f", value); }

}  // namespace

TFissionBarrierDlg::TFissionBarrierDlg(QWidget* parent, Celement& nucleus, int mode, int* result, int resourceId)
    : TCNSDlg(parent, nucleus, nullptr, mode, result, true, resourceId) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int id : {kBarrierFactorCell, kDisplayMomentumCell, kProtonOddEvenCell, kNeutronOddEvenCell})
    OnAccepted(id, [this] { ReadSettings(); });
  for (int id : {kShellCorrectionsBox, kOddEvenCorrectionsBox}) OnCommand(id, [this] { ReadSettings(); });
  for (int i = 0; i < kSelectorCount; ++i) OnCommand(kBarrierSelectorFirst + i, [this] { ReadSettings(); });
  OnCommand(kBarrierChainPlot, [this] {
    // The registered function takes a Creglage reference, so it gets a local one built from the
    // edited nucleus.
    Creglage nucleus(edited_);
    if (IsReady()) RunRegisteredDialog(kNuclidePlotTypeDialog, this, nucleus);
  });
  OnCommand(kBarrierMomentumPlot, [this] {
    if (IsReady()) PlotBarrierVersusAngularMomentum(this, edited_);
  });
}

int TFissionBarrierDlg::DisplayMomentum() { return gDisplayMomentum; }

void TFissionBarrierDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  const ProgramOptions& o = *gOptions;
  // The order must follow the fields of LiveSettings, with the neutron constant before the proton
  // one; both are numbers, so a swap would compile and show up only after Cancel.
  saved_ = {o.FissionBarrierFactor, o.FissionBarrierShell,    o.FissionBarrierOddEven,
            o.FissionBarrierInOutMax, gNdeltaOddEven, gZdeltaOddEven};
  FillControls();
  // ReadSettings and Refresh return at once until this point, so filling the controls cannot write
  // a half-loaded state back into the options.
  SetReady(true);
  FinishSetup();
}

void TFissionBarrierDlg::FillControls() {
  const ProgramOptions& o = *gOptions;
  SetChecked(kShellCorrectionsBox, o.FissionBarrierShell == 1);
  SetChecked(kOddEvenCorrectionsBox, o.FissionBarrierOddEven == 1);
  SetNumberField(kDisplayMomentumCell, "Lx", InUnit(kNonNegativeCountRange, "hbar"));
  SetNumberField(kBarrierFactorCell, "Barfac", kNonNegativeRange);
  SetNumberField(kProtonOddEvenCell, "Odd-even correction for protons", kAnyNumber);
  SetNumberField(kNeutronOddEvenCell, "Odd-even correction for neutrons", kAnyNumber);
  SetText(kDisplayMomentumCell, Format("%d", gDisplayMomentum));
  SetText(kBarrierFactorCell, Format("%.3f", o.FissionBarrierFactor));
  SetText(kNeutronOddEvenCell, Format("%.2f", gNdeltaOddEven));
  SetText(kProtonOddEvenCell, Format("%.2f", gZdeltaOddEven));
  // A model whose table is not installed says so and cannot be chosen.
  for (int m = 0; m < kBarrierModelCount; ++m) {
    // The function returns the name of the missing table, so an empty optional means that the
    // model can be used.
    const bool installed = !MissingFissionBarrierTable(m);
    SetText(kBarrierModelFirst + m, std::string(gFissionBarrierModelLabels[m]) + (installed ? "" : kNotInstalledMark));
    EnableControl(kBarrierModelFirst + m, installed);
  }
  // The clamp keeps a stored mode outside 0..6 from addressing a control that is not a model
  // button.
  SetChecked(kBarrierModelFirst + std::clamp(o.FissionBarrierMode, 0, kBarrierModelCount - 1));
  SetChecked(kBarrierSelectorFirst + std::clamp(o.FissionBarrierInOutMax, 0, kSelectorCount - 1));
  // The fallback list holds models 0 to 2, so an index in it is also a model number and is stored
  // unconverted by CmOk.
  FillList(kBarrierFallbackModel,
           std::vector<std::string>(gFissionBarrierModelLabels.begin(), gFissionBarrierModelLabels.begin() + kFallbackModelCount));
  SelectIndex(kBarrierFallbackModel, std::clamp(o.FissionBarrierModeForUser, 0, kFallbackModelCount - 1));
}

void TFissionBarrierDlg::ReadSettings() {
  if (!IsReady()) return;
  ProgramOptions& o = *gOptions;
  // A refused cell gives no number and leaves its option at the last accepted value; the other
  // controls are still read.
  if (const std::optional<double> factor = FieldNumber(kBarrierFactorCell)) o.FissionBarrierFactor = *factor;
  if (const std::optional<double> momentum = FieldNumber(kDisplayMomentumCell))
    gDisplayMomentum = static_cast<int>(*momentum);
  if (const std::optional<double> delta = FieldNumber(kNeutronOddEvenCell)) gNdeltaOddEven = *delta;
  if (const std::optional<double> delta = FieldNumber(kProtonOddEvenCell)) gZdeltaOddEven = *delta;
  o.FissionBarrierShell = IsChecked(kShellCorrectionsBox) ? 1 : 0;
  o.FissionBarrierOddEven = IsChecked(kOddEvenCorrectionsBox) ? 1 : 0;
  // The button offset is the stored value: 0 for in, 1 for out, 2 for max.
  for (int i = 0; i < kSelectorCount; ++i)
    if (IsChecked(kBarrierSelectorFirst + i)) o.FissionBarrierInOutMax = i;
  Refresh();
}

bool TFissionBarrierDlg::CellsRead() const {
  for (int id : {kBarrierFactorCell, kDisplayMomentumCell})
    if (!FieldNumber(id)) return false;
  // With the odd-even correction off, the two constants play no part and their cells are disabled,
  // so a refused text there must not blank the results.
  if (gOptions->FissionBarrierOddEven != 1) return true;
  return FieldNumber(kNeutronOddEvenCell) && FieldNumber(kProtonOddEvenCell);
}

void TFissionBarrierDlg::Refresh() {
  if (!IsReady()) return;
  const bool oddEven = gOptions->FissionBarrierOddEven == 1;
  for (int id : {kProtonOddEvenCell, kNeutronOddEvenCell}) EnableControl(id, oddEven);
  // The options still hold the last accepted numbers, so figures computed now would not match the
  // text in the cells. Dashes are shown instead.
  if (!CellsRead()) {
    for (int m = 0; m < kBarrierModelCount; ++m) SetText(kBarrierModelValueFirst + m, "-");
    for (int id : {kBarfitAtLx, kFisRotAtLx, kGroundStateAtLx, kYrastAtLx}) SetText(id, "-");
    return;
  }
  const Celement& nucleus = edited_;
  const int A = nucleus.GetA(), Z = nucleus.GetZ();
  const double factor = gOptions->FissionBarrierFactor;
  const BarFitResult fit = BarFit(A, Z, gDisplayMomentum);
  const int vanishing = FisRotVanishingL(A, Z);
  // A BarFit barrier above 0 at Lx decides whether its cells are filled and which caption and
  // group title appear below.
  const bool barfitValid = fit.barrier > 0;
  for (int m = 0; m < kBarrierModelCount; ++m) {
    // These figures are for L = 0 whatever Lx is; the cells at Lx follow below.
    const double b = FissionBarrierOf(nucleus, 0, factor, m, true);
    SetText(kBarrierModelValueFirst + m, b > 0 ? Value(b) : std::string("-"));
  }
  SetText(kBarfitAtLx, barfitValid ? Value(FissionBarrierOf(nucleus, gDisplayMomentum, factor, 0, true)) : "");
  SetText(kFisRotAtLx, Value(FissionBarrierOf(nucleus, gDisplayMomentum, factor, 1, true)));
  SetText(kGroundStateAtLx, barfitValid ? Value(fit.groundStateEnergy) : "");
  // BarFit's limiting momentum is preferred, and FisRot's is shown where BarFit gives none.
  SetText(kVanishingMomentum, fit.maxAngularMomentum > 0 ? Format("%.0f", fit.maxAngularMomentum)
                                                         : Format("%d", vanishing));
  EnableControl(kBarrierMomentumPlot, fit.maxAngularMomentum > 0 || vanishing > 0);
  SetText(kYrastAtLx, Value(YrastEnergy(A, Z, gDisplayMomentum)));
  SetText(kBarrierModelFirst, barfitValid ? gFissionBarrierModelLabels[0] : kBarfitInvalidCaption);
  SetText(kBarrierInformationGroup, barfitValid ? "Sierk barrier information" : "Cohen barrier information");
}

void TFissionBarrierDlg::CmOk() {
  // Takes in a cell that is still being edited before the settings are used.
  ReadSettings();
  for (int m = 0; m < kBarrierModelCount; ++m)
    if (IsChecked(kBarrierModelFirst + m)) {
      const std::optional<std::string> missing = MissingFissionBarrierTable(m);
      // Stops at the checked model if its table can be read. Otherwise the user is told which file
      // is missing and the dialog stays open, with no model stored.
      if (!missing) break;
      User().MessageBox(Format("The table of the model \"%s\" (bin/%s) is not installed or cannot be read.\n"
                               "Choose another model.",
                               gFissionBarrierModelLabels[m], missing->c_str()),
                        "Fission barrier", mb::kOk | mb::kIconWarning);
      return;
    }
  TCNSDlg::CmOk();
  // The base class may refuse to close. The model options below are written only once the result
  // is OK, so a refused OK leaves them unchanged.
  if (result() != kIdOk) return;
  ProgramOptions& o = *gOptions;
  for (int m = 0; m < kBarrierModelCount; ++m)
    if (IsChecked(kBarrierModelFirst + m)) {
      o.FissionBarrierMode = m;
      break;
    }
  // A list without a selection gives a negative index, which becomes model 0.
  o.FissionBarrierModeForUser = std::max(0, SelectedIndex(kBarrierFallbackModel));
  if (IsChecked(kBarrierMakeDefault)) MarkOptionGroupChanged(kOptionGroup);
  // A table chosen is read again: its file may have been rewritten.
  if (FissionBarrierTableOfModel(o.FissionBarrierMode) != nullptr) LoadFissionBarrierTables();
  // The cached models go with the results: they read the barriers.
  Send(gMainWindowTarget, kCmClearModelCaches);
}

// Also undoes what ReadSettings wrote during an OK that did not close the dialog. The model and
// the fallback need no restoring, since they are stored only after a successful OK.
void TFissionBarrierDlg::CmCancel() {
  ProgramOptions& o = *gOptions;
  o.FissionBarrierFactor = saved_.factor;
  o.FissionBarrierShell = saved_.shell;
  o.FissionBarrierOddEven = saved_.oddEven;
  o.FissionBarrierInOutMax = saved_.selector;
  gNdeltaOddEven = saved_.neutronDelta;
  gZdeltaOddEven = saved_.protonDelta;
  TCNSDlg::CmCancel();
}

void TFissionBarrierDlg::CmHelp() { OpenHelpDocument("7_5/zefa++_7_5.pdf#page=13"); }

void RegisterFissionBarrierDialog() {
  RegisterDialog(kFissionBarrierDialog, [](QWidget* parent, Creglage& nucleus) {
    // The dialog needs a place for its result, but callers of the registry get the value of
    // Execute.
    int result = 0;
    return TFissionBarrierDlg(parent, nucleus, 10, &result).Execute();
  });
  // This is what the chain plot button reaches: a window that was opened counts as OK, a cancelled
  // choice as Cancel.
  RegisterDialog(kNuclidePlotTypeDialog, [](QWidget* parent, Creglage& nucleus) {
    return PlotFissionBarrierChains(parent, &nucleus) != nullptr ? kIdOk : kIdCancel;
  });
}

}  // namespace zefa::ui
