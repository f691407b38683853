/*
 * Carries the behaviour that the optical-block dialogs share, working directly on the block while
 * the dialog is open. The constructor decides by family and kind which controls exist and ties
 * them to handlers; SetupWindow() saves what Cancel needs, fills the controls, marks the dialog
 * ready and runs some handlers once by hand. The rows' numbers live in rows_, and selectedRow_
 * names the one row that can be edited. OK checks the error flags and the derived values, stores
 * the tuned row and tells the main window only if the settings differ from those at opening.
 * Derived dialogs override the virtual steps.
 */
#include "editors/blocks/block_dialog.h"

#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "editors/design_matrices/block_list_rows.h"
#include "beamline/optical_block.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/experiment_writer.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "views/block_panel_texts.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kBlockCellLimit = 30;
constexpr const char* kSectionElementTopic = "help/block_dialogs.html#section-element";

int SelectorId(int row) { return kTunedSelectorFirst + row; }
// The row's selector; null for a row without one (the Wien filter's field E).
QWidget* TunedSelector(const QWidget& dialog, int row) { return FindControlById(dialog, SelectorId(row)); }
int ValueId(int row) { return kTunedValueFirst + row; }
int UnitId(int row) { return kTunedUnitFirst + row; }
// Plus and minus buttons alternate: row 2 has 18564 for plus and 18565 for minus.
int PlusId(int row) { return kStepButtonFirst + 2 * row; }
int MinusId(int row) { return kStepButtonFirst + 2 * row + 1; }

// Print format of a stepped value by family and row.
const char* StepFormat(int family, int row) {
  switch (family) {
    case kDipoleFamily: return row == 3 ? "%.3f" : "%.5f";
    case kWienFamily: return kWienFieldFormat;
    case kElectrostaticFamily:
    case kSolenoidFamily: return "%.4f";
    default: return "%.2f";
  }
}

// Walks back over the enabled blocks to the nearest field element. If there is none, the stripper
// stands in when its effective thickness is above zero, and otherwise the target.
BLOCK* FieldElementUpstream(BLOCK& block) {
  for (BLOCK* b = block.PrevEnabled(); b != nullptr; b = b->PrevEnabled())
    if (b->IsFieldElement()) return b;
  if (gStripperBlock != nullptr && gStripperBlock->Material().GetEffectiveMassThickness() > 0) return gStripperBlock;
  return gTargetBlock;
}

// Unlike the upstream search this has no substitute: null means no field element follows, and
// ShowNeighbour() then disables the button.
BLOCK* FieldElementDownstream(BLOCK& block) {
  for (BLOCK* b = block.NextEnabled(); b != nullptr; b = b->NextEnabled())
    if (b->IsFieldElement()) return b;
  return nullptr;
}

// The block's own change is stored first, so that the two calls after it work with the new number.
// Typing a charge change and cancelling both go through here, which keeps all three steps
// together.
void ApplyChargeChange(BLOCK_Optic& block, int electrons) {
  block.SetChargeChange(electrons);
  AssignChargeStateSteps();
  gSettingNucleus->SetChargeStatesFromElectrons();
}

}  // namespace

TDOB::TDOB(QWidget* parent, BLOCK_Optic& block, int family, int resourceId)
    : Dialog(parent, resourceId),
      block_(block),
      family_(family),
      rowCount_(family >= kRfSeparatorFamily ? 2 : 4),
      selectedRow_(block.TunedParameter()) {
  SetCaption(block.GetLabel());
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  const int kind = block.GetKind();
  // The section/element choice is offered for dipoles other than the two kinds excluded here, and
  // for the Wien, electrostatic and RF separator families. The flag later guards each access to
  // the mode, the saved length and the remote permission.
  hasSectionElement_ = (family == kDipoleFamily && kind != kGasFSBlock && kind != kCompDipBlock) ||
                       family == kWienFamily || family == kElectrostaticFamily || family == kRfSeparatorFamily;
  ShowControl(kSectionElementGroup, hasSectionElement_);
  ShowControl(kRemoteMatrices, hasSectionElement_ && family != kRfSeparatorFamily);
  ShowControl(kCalibrationButton, family < kRfSeparatorFamily);
  for (int id : {kTuneUpstreamButton, kTuneDownstreamButton})
    ShowControl(id, family == kDipoleFamily || family == kWienFamily);
  // Found once for the button captions and pictures; retuning does not use these pointers.
  upstream_ = FieldElementUpstream(block);
  downstream_ = FieldElementDownstream(block);

  SetTextLimit(kTweakCell, kBlockCellLimit);
  SetNumberField(kTweakCell, "Tweak", kTweakRange);
  SetTextLimit(kChargeChangeCell, kBlockCellLimit);
  SetNumberField(kChargeChangeCell, "Charge change", ChargeChangeRange());
  for (int row = 0; row < rowCount_; ++row) {
    SetTextLimit(ValueId(row), kBlockCellLimit);
    SetNumberField(ValueId(row), "Value", kAnyNumber);
    OnCommand(SelectorId(row), [this] { SelectTunedParameter(); });
    OnChange(ValueId(row), [this, row] { TunedValueChanged(row); });
    OnCommand(PlusId(row), [this, row] { StepValue(row, +1); });
    OnCommand(MinusId(row), [this, row] { StepValue(row, -1); });
  }
  OnChange(kTweakCell, [this] { TweakChanged(); });
  OnChange(kChargeChangeCell, [this] { ChargeStateChanged(); });
  for (int id : {kSectionRadio, kElementRadio}) OnCommand(id, [this] { SectionElementChanged(); });
  OnCommand(kSectionElementHelp, [] { OpenHelpDocument(kSectionElementTopic); });
  OnCommand(kPreviousButton, [this] { TuneFromPrevious(); });
  OnCommand(kNextButton, [this] { TuneFromNext(); });
  OnCommand(kTuneAllButton, [this] { TuneOtherBlocks(0); });
  OnCommand(kTuneUpstreamButton, [this] { TuneOtherBlocks(1); });
  OnCommand(kTuneDownstreamButton, [this] { TuneOtherBlocks(2); });
  OnCommand(kAcceptancesButton, [this] { RunBlockDialog(kAcceptancesDialog); });
  OnCommand(kOpticalMatrixButton, [this] { RunBlockDialog(kBlockOpticMatrixDialog); });
  OnCommand(kBlockSettingsButton, [this] { RunBlockDialog(kBlockSettingsDialog); });
  OnCommand(kCalibrationButton, [this] { OpenCalibrationFile(); });
}

void TDOB::SetupWindow() {
  ShowNeighbour(kPreviousButton, upstream_);
  ShowNeighbour(kNextButton, downstream_);
  // Every digit of a small tweak: "%.3f" alone shows 0.0004 as "0", which the cell refuses.
  SetText(kTweakCell, ExactPrintedText(TidyNumber("%.3f", gTweakPercent), gTweakPercent));
  SetReadOnly(kChargeChangeCell, gOptions->ChargeStateMode == 0);
  // Taken before any handler can write to the block, as are the mode and length below, so Cancel
  // finds the values from before the editing.
  savedChargeChange_ = block_.ChargeChange();
  SetText(kChargeChangeCell, TidyNumber("%d", savedChargeChange_));
  if (family_ == kDipoleFamily || family_ == kWienFamily) LoadCalibration();
  for (int row = 0; row < rowCount_; ++row) ui::SetChecked(TunedSelector(*this, row), row == selectedRow_);
  if (hasSectionElement_) {
    savedSectionElement_ = block_.GetSEMethod();
    savedLength_ = block_.GetLength(true);
    if (family_ != kRfSeparatorFamily) SetChecked(kRemoteMatrices, block_.RemotePermission() == 1);
    SetChecked(block_.GetSEMethod() == kSectionMethod ? kSectionRadio : kElementRadio);
  }
  SetReady(true);
  // The radio button was just set from the block, so this normally finds the same mode before and
  // after and shows no message; it is run to bring the matrix controls up to date.
  if (family_ != kRfSeparatorFamily) SectionElementChanged();
  TweakChanged();
  // Comes last, so that what the set-up itself writes to the block does not count as a change by
  // the user.
  KeepOpeningState();
}

void TDOB::ShowNeighbour(int button, BLOCK* neighbour) {
  if (neighbour != nullptr) {
    SetText(button, neighbour->GetLabel());
    SetButtonGlyphs(*this, {{button, kBlockPictureFirst + neighbour->GetKind(), kBlockPictureWidth, kBlockPictureHeight}});
  }
  EnableControl(button, neighbour != nullptr);
}

void TDOB::SelectTunedParameter() {
  if (!IsReady()) return;
  // With no selector checked the row stays -1, and then each value cell is read-only and each step
  // button disabled.
  selectedRow_ = -1;
  for (int row = 0; row < rowCount_; ++row)
    if (ui::IsChecked(TunedSelector(*this, row))) selectedRow_ = row;
  for (int row = 0; row < rowCount_; ++row) {
    const bool selected = row == selectedRow_;
    SetReadOnly(ValueId(row), !selected);
    EnableControl(PlusId(row), selected);
    EnableControl(MinusId(row), selected);
  }
  if (selectedRow_ >= 0)
    if (auto* cell = Control<QLineEdit>(ValueId(selectedRow_))) cell->setFocus();
}

void TDOB::TunedValueChanged(int row) {
  // Only the selected row takes its number from the cell; text written to the other rows, or while
  // valueError_ is set, leaves rows_ alone.
  if (!IsReady() || valueError_ || row != selectedRow_) return;
  if (const std::optional<double> value = FieldNumber(ValueId(row))) rows_[row].value = *value;
}

void TDOB::WriteRow(int row, const std::string& text) { SetText(ValueId(row), text); }

void TDOB::StepValue(int row, int sign) {
  if (!IsReady()) return;
  // The tweak is a percentage of the current value: with 0.5, a value of 2 goes to 2.01 on plus or
  // 1.99 on minus. Plus followed by minus gives 2 * 1.005 * 0.995 = 1.99995, not exactly 2.
  rows_[row].value *= 1 + sign * gTweakPercent * 0.01;
  WriteRow(row, Format(StepFormat(family_, row), rows_[row].value));
}

void TDOB::TweakChanged() {
  if (!IsReady()) return;
  const std::optional<double> tweak = FieldNumber(kTweakCell);
  // Input that gives no number raises the flag that stops OK and keeps the previous tweak. A good
  // number goes straight into the program-wide setting, which Cancel does not put back.
  tweakError_ = !tweak;
  if (tweak) gTweakPercent = *tweak;
  ShowErrorMark();
}

void TDOB::ShowErrorMark() { ShowControl(kErrorMark, valueError_ || tweakError_ || extraError_); }

void TDOB::ChargeStateChanged() {
  if (!IsReady()) return;
  // Written to the block while typing; CmCancel() applies savedChargeChange_ to undo it. A cell
  // without a valid number changes nothing.
  if (const std::optional<double> electrons = FieldNumber(kChargeChangeCell))
    ApplyChargeChange(block_, static_cast<int>(*electrons));
}

void TDOB::SectionElementChanged() {
  if (!IsReady() || !hasSectionElement_) return;
  const int old = block_.GetSEMethod();
  block_.SetLengthMode(IsChecked(kSectionRadio) ? kSectionMethod : kElementMethod);
  // Read back from the block, not from the radio button, so the messages depend on the mode the
  // block really has.
  const int now = block_.GetSEMethod();
  if (old == kSectionMethod && now == kElementMethod)
    User().MessageBox(
        "This block is set as Element!\nIts matrix CAN be calculated by means of the code\n"
        "Common purpose block legnth is set by the code.",
        "\"E\"-block mode selected!", mb::kOk | mb::kIconInformation);
  else if (old == kElementMethod && now == kSectionMethod)
    User().MessageBox("This block is set as Section!\nIts matrix CANNOT be calculated here.\n"
                      "Check block legnth, quad numbers!",
                      "\"S\"-block mode selected!", mb::kOk | mb::kIconInformation);
  UpdateMatrixControls();
}

void TDOB::UpdateMatrixControls() {
  // A linked matrix file shows its mark and hides the remote-matrices box, which otherwise appears
  // only in element mode.
  const bool linked = !block_.MatrixFileName().empty();
  if (family_ != kRfSeparatorFamily)
    ShowControl(kRemoteMatrices, hasSectionElement_ && block_.GetSEMethod() == kElementMethod && !linked);
  ShowControl(kMapFileMark, linked);
}

// Tunes this block and shows the result with row 0 as the selected row, then puts the user's row
// back. An override of ShowTunedValues() therefore sees selectedRow_ as 0 during this call,
// whatever is checked in the dialog.
void TDOB::RetuneFrom(double (*tune)(BLOCK*)) {
  tune(&block_);
  const int selected = selectedRow_;
  selectedRow_ = 0;
  ShowTunedValues();
  selectedRow_ = selected;
}

void TDOB::TuneFromPrevious() { RetuneFrom(&TuneBlockFromUpstream); }

void TDOB::TuneFromNext() { RetuneFrom(&TuneBlockFromDownstream); }

// `which` is 0 for both directions, 1 for upstream only and 2 for downstream only.
void TDOB::TuneOtherBlocks(int which) {
  // Lives until the function returns, so it spans both loops and the message to the main window.
  const TuningStep step;
  if (which == 0 || which == 1) {
    // Each walk moves away from this block and tunes every element it finds from the side facing
    // this block, so the elements nearer to it are tuned first. The loop ends when either search
    // returns null.
    for (BLOCK* b = block_.PrevEnabled(); b != nullptr && (b = b->FirstFieldElementUpstream()) != nullptr;
         b = b->PrevEnabled())
      TuneBlockFromDownstream(b);
  }
  if (which == 0 || which == 2) {
    for (BLOCK* b = block_.NextEnabled(); b != nullptr && (b = b->NextFieldElement(false)) != nullptr;
         b = b->NextEnabled())
      TuneBlockFromUpstream(b);
  }
  NotifyMainWindow();
}

void TDOB::NotifyMainWindow() {
  if (gMainWindowTarget == nullptr) return;
  Send(gMainWindowTarget, kCmResetCalculation);
  Post(gMainWindowTarget, kCmRefreshSetupPanel);
}

void TDOB::NotifyParent() {
  SendToParent(*this, kCmResetCalculation);
}

bool TDOB::SettingsChanged() const {
  // The text compared is that of the whole line, so retuning other blocks from here counts as a
  // change too.
  return selectedRow_ != openingRow_ || LineSettingsText() != openingSettings_;
}

void TDOB::KeepOpeningState() {
  openingSettings_ = LineSettingsText();
  openingRow_ = selectedRow_;
}

void TDOB::RunBlockDialog(int resourceId) {
  const int result = RunRegisteredBlockDialog(resourceId, this, block_);
  if (resourceId == kBlockSettingsDialog && result == kIdOk) SetCaption(block_.GetLabel());
  // The matrix and settings dialogs may change the file link or the mode, so the controls that
  // depend on them are refreshed even when the dialog was cancelled.
  if (resourceId != kAcceptancesDialog) UpdateMatrixControls();
}

void TDOB::OpenCalibrationFile() {
  if (RunRegisteredBlockDialog(kCalibrationDialog, this, block_) != kIdOk) return;
  LoadCalibration();
  {
    auto quiet = SuspendNotifications();
    // Row 0 has no selector in some dialogs, such as the Wien filter's, and then row 1 is chosen.
    selectedRow_ = TunedSelector(*this, 0) != nullptr ? 0 : 1;
    for (int row = 0; row < rowCount_; ++row) ui::SetChecked(TunedSelector(*this, row), row == selectedRow_);
  }
  // The checks above were set with notifications off, so the selection and the number in its cell
  // are taken over by hand, the selection first because TunedValueChanged() ignores other rows.
  SelectTunedParameter();
  TunedValueChanged(selectedRow_);
}

int TDOB::LoadCalibration() {
  // This family leaves before the table and the rows are touched, so its rows stay active.
  if (family_ == kElectrostaticFamily) return -5;
  const int result = calibration_.Load(block_, true);
  // Row 2 needs a third column, while row 3 needs only a table that is not empty. With two
  // columns, row 2 is hidden and row 3 shown.
  rows_[2].active = calibration_.ColumnCount() >= 3;
  rows_[3].active = HasCalibrationTable();
  ShowActiveRows();
  return result;
}

void TDOB::ShowActiveRows() {
  // A hidden row takes no room in the layout, so with a two-column table the
  // current row stands where the field-set row would.
  for (int row = 2; row < rowCount_; ++row)
    for (int id : {SelectorId(row), ValueId(row), UnitId(row), PlusId(row), MinusId(row)})
      ShowControl(id, rows_[row].active);
}

void TDOB::CmOk() {
  // Each refusal returns before the block is written and leaves the dialog open. extraError_ shows
  // the error mark but does not stop OK here.
  if (valueError_ || tweakError_) {
    User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
    return;
  }
  // What the block derives from several cells must lie where a document holding it reopens.
  if (const std::optional<DerivedValueFault> fault = FindDerivedValueFault(block_, BlockSectionPrefix(&block_, nullptr))) {
    User().MessageBox(std::string(kDerivedValueRefusal) + fault->text + " out of its range.", "Check cells!",
                      mb::kOk | mb::kIconError);
    return;
  }
  if (hasSectionElement_ && family_ != kRfSeparatorFamily)
    block_.SetRemotePermission(IsChecked(kRemoteMatrices) ? 1 : 0);
  // The permission and the row are stored before the comparison and the message, so the main
  // window recalculates with the final settings.
  block_.SetTunedParameter(selectedRow_);
  if (SettingsChanged()) NotifyMainWindow();
  CloseWindow(kIdOk);
}

void TDOB::CmCancel() {
  if (hasSectionElement_) {
    // The mode goes back before the length, because setting the mode can change the length. The
    // qualified call uses the base class's SetLength() directly, with the same flag as the
    // GetLength(true) that saved the value.
    block_.SetLengthMode(savedSectionElement_);
    block_.BLOCK::SetLength(savedLength_, true);
  }
  ApplyChargeChange(block_, savedChargeChange_);
  Dialog::CmCancel();
}

}  // namespace zefa::ui
