/*
 * Converts one quantity of an ion, such as energy, Brho or velocity, into the others and shows its
 * energy loss, stragglings, ranges and passage through the end stack. mode_ names the one active
 * input: ReadInput or EnergyAfterChosenBlock hands it to calc_, and Recalculate then shows the
 * values and block rows. A changed ion enters through OnNucleusValid, which takes the active input
 * again. A refused text or an energy out of range turns the results into dashes. Closing keeps the
 * Brho and the range material for the next opening.
 */
#include "tools/dialogs/physical_calculator_dialog.h"

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/design_matrices/block_list_rows.h"
#include "editors/nucleus_target/material_dialog.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/tree_rows.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "tools/calculators/end_stack.h"
#include "views/block_dialog_resources.h"
#include "views/window_printout.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kIntoMaterialText = 9704;
constexpr int kRangeMaterialName = 9699;
constexpr int kRangeLengthLabel = 4812;
constexpr int kStragglingMassLabel = 4838;
constexpr int kStragglingLengthLabel = 4839;
constexpr int kEquilibriumThicknessValue = 4869;
constexpr int kIonMassValue = 9977;
// In the order of the methods array in ShowValues, which is written to these fields index by
// index.
constexpr int kMethodDigits[] = {9774, 9775, 9776, 9777};
constexpr int kPhysInputTextLimit = 20;
// The six widths add up to 405. SetupWindow scales them by the client width over 423, so at 846
// pixels the first column gets 180.
constexpr int kPhysNominalWidths[] = {90, 120, 50, 50, 50, 45};
constexpr int kPhysNominalClientWidth = 405 + 18;

// The read-only results, blanked with the derived edits when nothing is derived.
constexpr int kPhysResultFields[] = {9705, 9770, 9772, 9732, 9778, 9970, 9971, 4869,
                                     9860, 9861, 9791, 9792, 9977};

// What the user is told each input is, and the numbers it takes.
NumberField InputField(int input) {
  const QuantityRange energy = EnergyPerNucleonRange();
  switch (input) {
    case kInputEnergy: return {"Energy", energy};
    case kInputBrho: return {"Brho", InUnit(kPositiveRange, "Tm")};
    case kInputErho: return {"Erho", InUnit(kPositiveRange, "MJ/C")};
    case kInputMomentum: return {"P", InUnit(kPositiveRange, "MeV/c")};
    case kInputMomentumPerCharge: return {"p_trnspt", InUnit(kPositiveRange, "GeV/c")};
    case kInputEnergyPerNucleon: return {"Energy", InUnit(energy, "AMeV")};
    case kInputTke: return {"TKE", InUnit(kPositiveRange, "MeV")};
    // Both ends are left out here and for beta: gamma would have no finite value at the speed of
    // light.
    case kInputVelocity: return {"Velocity", {0, kSpeedOfLightCmNs, false, false, "cm/ns"}};
    case kInputBeta: return {"Beta", {0, 1, false, false, ""}};
    case kInputGamma: return {"Gamma", {1, kInfinite, false, true, ""}};
    case kInputRangeMass: return {"Range", kThicknessRange};
    case kInputRangeLength: return {"Range", kThicknessRange};
    default: return {"Energy after", energy};
  }
}

// The setting fragment at the charge state of the first charge-state stage. The
// base dialog keeps its own copy; this one is never written back.
Celement& OpeningIon() {
  // Static because a reference is returned and the base class needs it before the dialog's own
  // members exist. It is filled anew at each call, with a fixed nucleus when no setting fragment
  // is set.
  static Celement ion;
  ion = gSettingNucleus != nullptr ? Celement(*gSettingNucleus) : Celement(6, 6, 6);
  const int electrons = gOptions != nullptr && !gOptions->ChargeStateElectrons.empty()
                            ? gOptions->ChargeStateElectrons[0] : 0;
  // The charge is Z less the electrons of the first stage: Z = 36 with 2 electrons gives 34.
  // Without options the ion is fully stripped.
  ion.SetQFromDouble(ion.GetZ() - electrons);
  return ion;
}

Compound RangeMaterialOfLastOpening() {
  return gPhysCalcMaterial != nullptr ? *gPhysCalcMaterial : Compound(14, 100, kMicron);
}

}  // namespace

TPhysCalculDlg::TPhysCalculDlg()
    : TCN1Dlg(nullptr, OpeningIon(), "Physical calculator", 1, &result_, true, kPhysicalCalculatorDialog),
      calc_(edited_, RangeMaterialOfLastOpening()) {
  // The starting Brho is the last one used, else that of the first field element, else 1. The Brho
  // field takes positive numbers only, so zero or less cannot serve.
  if (gLastCalculatorBrho <= 0) gLastCalculatorBrho = FirstFieldElementValue();
  if (gLastCalculatorBrho <= 0) gLastCalculatorBrho = 1.0;
  SetBackgroundColour(Rgb(213, 213, 255));
  SetStaticTextColour(Rgb(85, 0, 0));
  for (int input = 0; input < kPhysicalInputCount; ++input) {
    OnCommand(kPhysFirstInputRadio + input, [this, input] { SetInputMode(input); });
    const int edit = kPhysInputEdits[input];
    // An id of 0 marks an input without an edit field, which has no text to limit or read.
    if (edit == 0) continue;
    SetTextLimit(edit, kPhysInputTextLimit);
    SetNumberField(edit, InputField(input).name, InputField(input).range);
    OnChange(edit, [this, input] {
      // Only the active input's edit is read; the other edits show derived values.
      if (mode_ == input) ReadInput(input);
    });
  }
  SetTextLimit(kPhysRestEnergyEdit, kPhysInputTextLimit);
  SetNumberField(kPhysRestEnergyEdit, "Rest energy", {0, EnergyPerNucleonRange().hi, true, true, "MeV/u"});
  OnChange(kPhysRestEnergyEdit, [this] {
    const std::optional<double> rest = FieldNumber(kPhysRestEnergyEdit);
    if (!rest) {
      ClearDerivedFields();
      return;
    }
    calc_.SetRestEnergy(*rest);
    Recalculate();
  });
  OnChange(kPhysAfterList, [this] { EnergyAfterChosenBlock(); });
  OnCommand(kPhysIntoButton, [this] { CmChooseMaterial(); });
  OnCommand(kPhysRangeButton, [this] { CmRangeTo(); });
  OnCommand(kIdHelp, [] { OpenHelpContext(kCmPhysicalCalculator); });
  OnCommand(kPhysPrintButton, [this] { PrintShownDialog(*this, "Calculation"); });
  BindIonSteps();
  list_ = Control<QTreeWidget>(kPhysBlockList);
  if (list_ != nullptr) {
    list_->setIconSize(QSize(kBlockPictureWidth, kBlockPictureHeight));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { CmEditBlock(); });
  }
}

// The base leaves the ion fully stripped after a change of Z, element or chart
// pick without checking it again; the calculator must see that charge state.
void TPhysCalculDlg::BindIonSteps() {
  // Wraps a base handler: it runs first, then the charge is set to the new Z, then the nucleus is
  // checked. The check is skipped for an invalid nucleus and when calc_ already holds the same
  // ion, which avoids a needless calculation.
  const auto thenCheck = [this](void (TCNSDlg::*handler)()) {
    return [this, handler] {
      (this->*handler)();
      SetChargeState(edited_.GetZ());
      if (GetNuclideState() != kInvalidNucleus && !edited_.IsSameIon(calc_.Ion())) CheckNucleus(false);
    };
  };
  OnChange(kElementEdit, thenCheck(&TPhysCalculDlg::EvChangeElement));
  OnChange(kProtonEdit, thenCheck(&TPhysCalculDlg::EvChangeZ));
  OnCommand(kTableButton, thenCheck(&TPhysCalculDlg::CmTableOfNuclides));
  OnCommand(kZPlusButton, thenCheck(&TPhysCalculDlg::CmZPlus));
  OnCommand(kZMinusButton, thenCheck(&TPhysCalculDlg::CmZMinus));
  OnCommand(kNPlusButton, thenCheck(&TPhysCalculDlg::CmNPlus));
  OnCommand(kNMinusButton, thenCheck(&TPhysCalculDlg::CmNMinus));
  // A typed charge is to be kept, so this handler does not set it back to Z as the wrapped ones
  // do.
  OnChange(kChargeEdit, [this] {
    EvChangeCharge();
    if (GetNuclideState() != kInvalidNucleus && !edited_.IsSameIon(calc_.Ion())) CheckNucleus(false);
  });
}

void TPhysCalculDlg::SetupWindow() {
  TCN1Dlg::SetupWindow();
  ShowControl(kIdOk, false);
  // While this is false OnNucleusValid, LineEdited and Recalculate return at once, so nothing is
  // calculated from half-filled fields.
  setupDone_ = false;
  SetText(kPhysRestEnergyEdit, Format("%.3f", 0.0));
  FillAfterList();
  if (BLOCK* firstMatter = FindEndStack().firstMatter) {
    // A reference, so the assignment changes the material inside calc_. It starts as the first
    // matter block's material.
    Compound& into = calc_.IntoMaterial();
    into = static_cast<BLOCK_Compound*>(firstMatter)->Material();
    // A block of no thickness would leave nothing to pass through, so the material gets 100
    // microns.
    if (into.GetEffectiveMassThickness() <= 0) into.SetThickness(100, kMicron);
  }
  SetText(kIntoMaterialText, calc_.IntoMaterial().GetText(1));
  SetText(kRangeMaterialName, calc_.RangeMaterial().GetText(0));
  SetText(kPhysInputEdits[kInputBrho], Format("%.4f", gLastCalculatorBrho));
  SetInputMode(kInputBrho);
  if (list_ != nullptr) {
    ColourBlockList(*list_);
    list_->setHeaderLabels({"Block", "Z \\ Thickness", "MeV/u", "MeV", "MeV", "<Q>"});
    // The nominal width is the lower bound, so columns do not shrink below their nominal widths
    // when the viewport is narrower.
    const int client = std::max(list_->viewport()->width(), kPhysNominalClientWidth);
    for (int i = 0; i < 6; ++i) list_->setColumnWidth(i, kPhysNominalWidths[i] * client / kPhysNominalClientWidth);
  }
  // Set before FinishSetup, so that a nucleus reported valid from here on is no longer ignored.
  setupDone_ = true;
  FinishSetup();
}

void TPhysCalculDlg::OnNucleusValid() {
  if (!setupDone_ || GetNuclideState() == kInvalidNucleus) return;
  // calc_ takes the ion before the input is read again, because the same Brho means another energy
  // for another ion. The input the user chose stays fixed and the rest follows.
  calc_.Ion() = edited_;
  if (mode_ == kInputAfterBlock)
    EnergyAfterChosenBlock();
  else
    ReadInput(mode_);
}

// Brings the window in step after the beam line changed. The old lists are copied before they are
// refilled, so that the chosen After block and the selected row can be found again in the new
// ones.
void TPhysCalculDlg::LineEdited() {
  if (!setupDone_) return;
  const ListedBlocks afterBefore = after_, rowsBefore = rows_;
  const int after = SelectedIndex(kPhysAfterList);
  int row = 0;
  const bool rowChosen = list_ != nullptr && ReadSelectedRow(list_, row);
  FillAfterList();
  // The After entry is named when dropped only while it is the input; hidden, it falls back to the first.
  const bool afterShown = mode_ == kInputAfterBlock;
  KeptChoices kept, unshown;
  const int afterKept = (afterShown ? kept : unshown).Keep(afterBefore, after, after_);
  // For the hidden list a lost choice turns into the first entry. While the list is the input the
  // result of Keep stands as it is.
  SelectIndex(kPhysAfterList, afterShown ? afterKept : std::max(afterKept, 0));
  // Rows are rebuilt only if some were listed before; an empty list means nothing was derived.
  if (!rowsBefore.Listed().empty()) {
    ShowBlockRows();
    if (rowChosen) SelectRowQuietly(list_, std::max(kept.Keep(rowsBefore, row, rows_), 0));
  }
  OnNucleusValid();
  // Comes after the recalculation and names only choices the user could see being lost.
  if (const std::string dropped = kept.DroppedText(); !dropped.empty()) User().SetStatusText(dropped);
}

void TPhysCalculDlg::FillAfterList() {
  after_.List(BlocksWithExitEnergy());
  std::vector<std::string> labels;
  // The labels keep the order of after_, since a list index is later used to look up the block
  // there.
  for (BLOCK* b : after_.Listed()) labels.push_back(b->GetLabel());
  FillList(kPhysAfterList, labels);
  SelectIndex(kPhysAfterList, 0);
}

// Makes one input writable and locks the others. The shown values stay, so the new input starts
// from the number derived last. Only the block choice calculates at once, because its energy comes
// from the line and not from a typed text.
void TPhysCalculDlg::SetInputMode(int mode) {
  mode_ = mode;
  for (int input = 0; input < kPhysicalInputCount; ++input) {
    SetChecked(kPhysFirstInputRadio + input, input == mode);
    if (kPhysInputEdits[input] != 0) SetReadOnly(kPhysInputEdits[input], input != mode);
  }
  ShowControl(kPhysAfterList, mode == kInputAfterBlock);
  if (mode == kInputAfterBlock) EnergyAfterChosenBlock();
}

void TPhysCalculDlg::ReadInput(int input) {
  const int edit = kPhysInputEdits[input];
  const std::optional<double> value = FieldNumber(edit);
  // Nothing is derived from a refused text or from an energy beyond the energy-loss tables.
  if (!value || !FieldNumber(kPhysRestEnergyEdit)) {
    ClearDerivedFields();
    return;
  }
  calc_.TakeInput(input, *value);
  // A number can be valid for its own field and still lead to an energy outside the range, for
  // example a very large Brho, so the energy is tested after the conversion.
  if (!EnergyPerNucleonRange().Contains(calc_.Energy())) {
    ClearDerivedFields();
    return;
  }
  Recalculate();
}

void TPhysCalculDlg::EnergyAfterChosenBlock() {
  // Runs before the lookup, so the block pointer is taken from the list as it stands after any
  // change of the line.
  FollowLineNow();
  BLOCK* chosen = after_.At(SelectedIndex(kPhysAfterList));
  if (chosen == nullptr) return ClearDerivedFields();
  calc_.SetEnergy(EnergyAfterLineBlock(calc_.Ion(), *chosen));
  Recalculate();
}

void TPhysCalculDlg::Recalculate() {
  if (!setupDone_ || GetNuclideState() == kInvalidNucleus) return;
  FollowLineNow();
  // The calls below write into edits that have change handlers, and those must not start another
  // calculation.
  auto quiet = SuspendNotifications();
  SetText(kPhysEquilibriumBox,
          Format("Equilibrium values for material \"%s\"", calc_.IntoMaterial().GetText(0).c_str()));
  // False means that no values could be derived, so the old results must not stay on view.
  if (!calc_.Recalculate()) {
    ClearDerivedFields();
    return;
  }
  ShowValues();
  ShowBlockRows();
}

void TPhysCalculDlg::ClearDerivedFields() {
  auto quiet = SuspendNotifications();
  // The active input is spared, so the user can go on correcting the refused text.
  for (int input = 0; input < kPhysicalInputCount; ++input)
    if (input != mode_ && kPhysInputEdits[input] != 0) SetText(kPhysInputEdits[input], "-");
  for (int id : kPhysResultFields) SetText(id, "-");
  // Emptied together with the visible list, because row numbers index both.
  rows_.List({});
  if (list_ != nullptr) list_->clear();
}

void TPhysCalculDlg::ShowValues() {
  const int methods[] = {gOptions->EnergyLoss, gOptions->ChargeStateMethod, gOptions->EnerStragMethod,
                         gOptions->AngularStraggling};
  for (int k = 0; k < 4; ++k) SetText(kMethodDigits[k], Format("%1d", methods[k]));
  const PhysicalValues& v = calc_.Values();
  const int mass = calc_.RangeMassUnit();
  const int length = calc_.RangeLengthUnit();
  const struct {
    int id;
    const char* format;
    double value;
  } cells[] = {
      {9705, "%.5g", v.energyLoss},
      {9770, "%.5g", v.energyStraggling},
      {9772, "%.5g", v.angularStraggling},
      {9732, "%.5g", v.lateralSpread},
      {9778, "%.4f", v.brhoBareAfter},
      {9970, "%.2f", v.meanCharge},
      {9971, "%.2f", v.chargeWidth},
      {9860, "%.5g", calc_.RangeStragglingMaterial().GetThickness(mass)},
      {9861, "%.5g", calc_.RangeStragglingMaterial().GetThickness(length)},
      {9791, "%.5g", calc_.RestMaterial().GetThickness(mass)},
      {9792, "%.5g", calc_.RestMaterial().GetThickness(length)},
      {kIonMassValue, "%.4f", calc_.IonMass()},
  };
  for (const auto& cell : cells) SetText(cell.id, ShownNumber(cell.format, cell.value));
  // The active input is not rewritten: the formatted number would replace what the user is typing.
  for (int input = 0; input < kPhysicalInputCount; ++input)
    if (input != mode_ && kPhysInputEdits[input] != 0) SetText(kPhysInputEdits[input], calc_.InputText(input));
  // The labels follow the units in which the thicknesses above were taken, so numbers and units
  // switch together.
  const bool large = calc_.LargeRangeUnits();
  for (int id : {kPhysRangeMassLabel, kStragglingMassLabel}) SetText(id, large ? "g/cm2" : "mg/cm2");
  for (int id : {kRangeLengthLabel, kStragglingLengthLabel}) SetText(id, large ? "mm" : "micron");
  // An equilibrium thickness of zero or less counts as not available and shows as stars.
  SetText(kEquilibriumThicknessValue,
          v.equilibriumThickness > 0 ? ShownNumber("%.5g", v.equilibriumThickness) : "***");
}

void TPhysCalculDlg::ShowBlockRows() {
  // Computed anew from the current ion and energy each time, so an edited block shows its effect
  // at once.
  const std::vector<EndStackRow> rows = EndStackRows(calc_.Ion(), calc_.Energy(), FindEndStack());
  std::vector<BLOCK*> blocks;
  for (const EndStackRow& row : rows) blocks.push_back(row.block);
  rows_.List(std::move(blocks));
  if (list_ == nullptr) return;
  // The selected row is read before the list is cleared and defaults to the first.
  int selected = 0;
  ReadSelectedRow(list_, selected);
  // Keeps clearing and refilling from sending signals about the list.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const EndStackRow& row : rows) {
    auto* item = new QTreeWidgetItem(list_);
    item->setIcon(0, QIcon(SharpPixmap(kBlockPictureFirst + row.block->GetKind(), kBlockPictureWidth,
                                       kBlockPictureHeight)));
    item->setText(0, QString::fromStdString(row.label));
    item->setText(1, QString::fromStdString(row.material));
    for (int k = 0; k < 4; ++k) {
      item->setText(2 + k, QString::fromStdString(row.texts[k]));
      item->setTextAlignment(2 + k, Qt::AlignCenter);
    }
  }
  // A selection past the end moves to the last row: row 5 of a list now 3 long becomes row 2.
  if (!rows.empty()) SelectRowQuietly(list_, std::min(selected, static_cast<int>(rows.size()) - 1));
}

void TPhysCalculDlg::CmEditBlock() {
  // The line is followed before the row is read, since rows_ holds pointers to its blocks.
  FollowLineNow();
  int row = 0;
  if (list_ == nullptr || !ReadSelectedRow(list_, row)) return;
  BLOCK* block = rows_.At(row);
  if (block == nullptr || block->GetKind() != kMaterialBlock) return;
  // Only OK marks the line as changed, and CmQuit then asks the main window to refresh.
  if (RunRegisteredBlockDialog(kMatterBlockDialog, this, *block) == kIdOk) blockEdited_ = true;
  ShowBlockRows();
}

void TPhysCalculDlg::CmChooseMaterial() {
  TThicknessDlg(this, calc_.IntoMaterial(), "Choose material", 0).Execute();
  SetText(kIntoMaterialText, calc_.IntoMaterial().GetText(1));
  // The energy after the material depends on that material, so this input has to be converted
  // again. With the other inputs the ion's energy stands and only the results change.
  if (mode_ == kInputEnergyAfter)
    ReadInput(kInputEnergyAfter);
  else
    Recalculate();
}

void TPhysCalculDlg::CmRangeTo() {
  if (TThicknessDlg(this, calc_.RangeMaterial(), "Range to", 1).Execute() != kIdOk) return;
  SetText(kRangeMaterialName, calc_.RangeMaterial().GetText(0));
  // calc_ must take over the new material before the recalculation, which is reached only after
  // OK.
  calc_.TakeNewRangeMaterial();
  Recalculate();
}

void TPhysCalculDlg::CmQuit() {
  // The Brho is stored whatever the active input was; the next opening starts from it if it is
  // positive.
  gLastCalculatorBrho = calc_.Values().brho;
  if (gPhysCalcMaterial != nullptr) *gPhysCalcMaterial = calc_.RangeMaterial();
  // The request goes out only if a block was changed here, as it makes the main window reset and
  // refresh everything.
  if (blockEdited_) Post(gMainWindowTarget, kCmResetAndRefreshAll);
  CloseWindow(kIdCancel);
}

void RegisterPhysicalCalculator() {
  RegisterDialog(kPhysicalCalculatorDialog, [](QWidget*, Creglage&) {
    // The guarded pointer turns null when the dialog is deleted, so one calculator can be open at
    // a time. A second request returns Cancel while it is open, and a new one can be made after it
    // is closed.
    static QPointer<TPhysCalculDlg> open;
    if (open) return kIdCancel;
    open = new TPhysCalculDlg();
    open->SetDeleteOnClose();
    open->Create();
    return kIdOk;
  });
}

}  // namespace zefa::ui
