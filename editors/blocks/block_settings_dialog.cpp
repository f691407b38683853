/*
 * Edits the settings that blocks of different kinds share. The constructor works out from the
 * block's kind which cells apply, SetupWindow fills them and then marks the dialog ready, and from
 * there LengthChanged and ApplyName keep the cells in step with each other. The name goes to the
 * block while the dialog is still open, whereas length, quadrupole counts and ratio wait in the
 * dialog until CmOk. After a successful OK the main window is told to refresh its setup and clear
 * its calculations.
 */
#include "editors/blocks/block_settings_dialog.h"

#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/drift_block.h"
#include "beamline/optical_block.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"

namespace zefa::ui {

namespace {

enum : int {
  kKindText = 18620,
  kAutomaticNameBox = 18621,
  kNameCell = 18610,
  kLengthCell = 18612,
  kBeginDistanceText = 18615,
  kEndDistanceText = 18616,
  kQuadsBeforeCell = 18622,
  kQuadsAfterCell = 18623,
  kHideBeforeBox = 18624,
  kHideAfterBox = 18625,
  kRatioLabel = 18626,
  kRatioCell = 18627,
};

constexpr int kMostQuadrupoles = 20;
// The element-to-block length ratio.
constexpr QuantityRange kRatioRange{0.1, 1, true, true, ""};

// Kinds that can have quadrupoles at their ends; the constructor then adjusts the answer for
// single ends.
bool DrawsQuadrupoles(int kind) {
  switch (kind) {
    case kDipoleBlock:
    case kWienBlock:
    case kElecDipBlock:
    case kGasFSBlock:
    case kCompDipBlock:
    case kRFseparBlock:
      return true;
    default:
      return false;
  }
}

}  // namespace

TBlockOptionDlg::TBlockOptionDlg(QWidget* parent, BLOCK& block, int resourceId)
    : Dialog(parent, resourceId),
      block_(block),
      optical_(block.IsOptical() ? static_cast<BLOCK_Optic*>(&block) : nullptr),
      savedUserLabel_(block.HasUserLabel()),
      savedLabel_(block.GetLabel()) {
  const int kind = block.GetKind();
  eBlock_ = optical_ != nullptr && optical_->GetSEMethod() == kElementMethod;
  // Later lines override earlier ones: a beamline drift gains its end side only, an RF separator
  // loses its beginning, and a block using the element method loses both. The beginning is never
  // enabled without the end, so LengthChanged and CmOk can test endEnabled_ alone.
  beginEnabled_ = endEnabled_ = DrawsQuadrupoles(kind);
  if (kind == kDriftBlock && static_cast<BLOCK_Drift&>(block).DriftType() == kBeamlineDrift) endEnabled_ = true;
  if (kind == kRFseparBlock) beginEnabled_ = false;
  if (eBlock_) beginEnabled_ = endEnabled_ = false;
  ratioShown_ = (kind == kWienBlock && !eBlock_) || kind == kRFseparBlock;
  SetTextLimit(kNameCell, 50);
  for (int id : {kLengthCell, kRatioCell}) SetTextLimit(id, 15);
  SetNumberField(kLengthCell, "Length", kBlockLengthRange);
  SetNumberField(kRatioCell, "Ratio", kRatioRange);
  for (int id : {kQuadsBeforeCell, kQuadsAfterCell}) {
    SetTextLimit(id, 15);
    SetNumberField(id, id == kQuadsBeforeCell ? "Quadrupoles before" : "Quadrupoles after",
                   {0, kMostQuadrupoles, true, true, "", true});
  }
  OnChange(kLengthCell, [this] {
    lengthEdited_ = true;
    LengthChanged();
  });
  OnChange(kQuadsBeforeCell, [this] { LengthChanged(); });
  OnChange(kQuadsAfterCell, [this] { LengthChanged(); });
  OnCommand(kAutomaticNameBox, [this] { ApplyName(); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TBlockOptionDlg::SetupWindow() {
  quadsBefore_ = quadsAfter_ = 0;
  SetText(kKindText, block_.LongName());
  for (int id : {kQuadsBeforeCell, kHideBeforeBox}) EnableControl(id, beginEnabled_);
  for (int id : {kQuadsAfterCell, kHideAfterBox}) EnableControl(id, endEnabled_);
  ShowControl(kRatioLabel, ratioShown_);
  ShowControl(kRatioCell, ratioShown_);
  if (ratioShown_) {
    SetText(kRatioCell, TidyNumber("%.4f", optical_->EffectiveLengthFactor()));
    SetReadOnly(kRatioCell, block_.GetKind() == kRFseparBlock);
  }
  length_ = block_.GetLength();
  SetText(kLengthCell, TidyNumber("%.4f", length_));
  EnableControl(kLengthCell, optical_ != nullptr && optical_->IsLengthEditable());
  upstream_ = block_.LengthUpstream();
  SetText(kBeginDistanceText, TidyNumber("%.4f", upstream_));
  SetText(kNameCell, block_.GetLabel());
  SetChecked(kAutomaticNameBox, !block_.HasUserLabel());
  if (optical_ != nullptr) {
    SetText(kQuadsBeforeCell, TidyNumber("%d", optical_->QuadrupolesBefore()));
    SetText(kQuadsAfterCell, TidyNumber("%d", optical_->QuadrupolesAfter()));
    if (beginEnabled_) SetChecked(kHideBeforeBox, optical_->QuadrupolesBeforeHidden());
    if (endEnabled_) SetChecked(kHideAfterBox, optical_->QuadrupolesAfterHidden());
  }
  // ApplyName and LengthChanged return at once until the dialog is ready, so this must precede
  // them. They then set the name cell's read-only state, the end distance and the counts from what
  // was just filled in.
  SetReady(true);
  ApplyName();
  LengthChanged();
}

// An empty or refused length leaves the last good value in length_ and shows "-" as the end
// distance. With 2.5 upstream and a length of 1.2, the end distance is 3.7.
void TBlockOptionDlg::LengthChanged() {
  if (!IsReady()) return;
  const std::optional<double> length = FieldNumber(kLengthCell);
  if (length) length_ = *length;
  SetText(kEndDistanceText, length ? TidyNumber("%.3f", upstream_ + length_) : "-");
  // The count cells written below have change handlers that call this method again, so
  // notifications are held until it returns.
  auto quiet = SuspendNotifications();
  if (endEnabled_) {
    // A refused count is told on leaving its cell and on OK; the cells keep what was typed.
    quadsBefore_ = static_cast<int>(FieldNumber(kQuadsBeforeCell).value_or(0));
    quadsAfter_ = static_cast<int>(FieldNumber(kQuadsAfterCell).value_or(0));
    // A block without length has no room for quadrupoles, so both the fields and the cells fall
    // back to 0.
    if (!(length_ > 0)) {
      quadsBefore_ = quadsAfter_ = 0;
      SetText(kQuadsBeforeCell, "0");
      SetText(kQuadsAfterCell, "0");
    }
  } else {
    SetText(kQuadsBeforeCell, " ");
    SetText(kQuadsAfterCell, " ");
  }
}

// Typing in the name cell has no handler here, so a given name reaches the block when the box is
// toggled or on OK. For an automatic name the label is cleared first and then read back from the
// block into the cell.
void TBlockOptionDlg::ApplyName() {
  if (!IsReady()) return;
  const bool automatic = IsChecked(kAutomaticNameBox);
  SetReadOnly(kNameCell, automatic);
  if (automatic) {
    block_.SetLabel(nullptr, false);
    auto quiet = SuspendNotifications();
    SetText(kNameCell, block_.GetLabel());
  } else {
    block_.SetLabel(Text(kNameCell).substr(0, 50).c_str(), true);
  }
}

void TBlockOptionDlg::CmOk() {
  // Closing comes first because it can be refused; in that case nothing below has been written to
  // the block yet.
  CloseWindow(kIdOk);
  if (result() != kIdOk || isVisible()) return;  // a quadrupole count out of range
  ApplyName();
  if (lengthEdited_) block_.SetLength(length_, false);
  if (optical_ != nullptr) {
    // Without an end side both counts are written as 0, as their cells then hold only a blank.
    optical_->SetQuadrupoles(endEnabled_ ? quadsBefore_ : 0, endEnabled_ ? quadsAfter_ : 0);
    optical_->SetQuadrupolesHidden(IsChecked(kHideBeforeBox), IsChecked(kHideAfterBox));
    if (ratioShown_)
      optical_->SetEffectiveLengthFactor(FieldNumber(kRatioCell).value_or(optical_->EffectiveLengthFactor()));
  }
  Post(gMainWindowTarget, kCmRefreshSetupAndMenus);
  Post(gMainWindowTarget, kCmClearCalculations);
}

void TBlockOptionDlg::CmCancel() {
  // The flag goes back together with the text, so that an automatic name does not turn into a
  // given one.
  block_.SetLabel(savedLabel_.c_str(), savedUserLabel_);
  Dialog::CmCancel();
}

}  // namespace zefa::ui
