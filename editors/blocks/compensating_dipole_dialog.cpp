/*
 * Edits a compensating dipole whose radius and angle are worked out from its inclination and half
 * lengths. The change handlers write each value straight into the block and end in
 * UpdateMatrixControls, which recomputes the geometry and redraws the dependent cells. Two flags
 * steer the rest: minimumFound_ says that scan_ still fits the cells, and edited_ that the matrix
 * has yet to be recalculated. CmOk settles a pending recalculation before it accepts, while
 * CmCancel relies on the values SetupWindow saved.
 */
#include "editors/blocks/compensating_dipole_dialog.h"

#include <QSizePolicy>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "beamline/compensating_dipole_block.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/checked_number.h"
#include "editors/blocks/compensation_scan_plot.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr const char* kCompensatingDipoleHelpTopic = "help/compensating_dipole.html";
constexpr double kInfiniteRadius = 10000;  // m

}  // namespace

TD6Dlg::TD6Dlg(QWidget* parent, BLOCK_D6& dipole, int resourceId)
    : TBrhoDlg(parent, dipole, resourceId), d6_(dipole) {
  RecalculateOptics();
  SetNumberField(kInclinationCell, "Inclination", kInclinationRange);
  SetNumberField(kFirstHalfCell, "First half", kBlockPartLengthRange);
  SetNumberField(kSecondHalfCell, "Second half", kBlockPartLengthRange);
  SetNumberField(kMinimumAngleCell, "Minimum angle", kInclinationRange);
  SetNumberField(kMaximumAngleCell, "Maximum angle", kInclinationRange);
  SetTextLimit(kMatchBlockCombo, 80);
  for (int id : std::initializer_list<int>{kRectangularFaceRadio, kCircularFaceRadio})
    OnCommand(id, [this] { ExitShapeChanged(); });
  for (int id : std::initializer_list<int>{kFirstHalfCell, kSecondHalfCell})
    OnChange(id, [this] { HalfLengthsChanged(); });
  for (int id : std::initializer_list<int>{kInclinationCell, kMinimumAngleCell, kMaximumAngleCell})
    OnChange(id, [this] { AnglesChanged(); });
  OnChange(kMatchBlockCombo, [this] { MatchBlockChanged(); });
  for (int e = 0; e < kCompensationElementCount; ++e)
    OnCommand(kElementRadioFirst + e, [this] { ElementChanged(); });
  OnCommand(kFindMinimumButton, [this] { FindMinimum(); });
  OnCommand(kOpticalMatrixButton, [this] { OpenOpticalMatrix(); });
  OnCommand(kMatrixCalculationsButton, [this] { OpenDipoleTransport(); });
  // The reminder keeps its room while hidden, so that the dialog does not grow when it shows.
  if (auto* note = Control<QWidget>(kRecalculateNote)) {
    QSizePolicy policy = note->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    note->setSizePolicy(policy);
  }
}

void TD6Dlg::SetupWindow() {
  TBrhoDlg::SetupWindow();
  // The base class has finished its own setup, so the dialog is made unready again; otherwise the
  // fills below would reach the change handlers and count as edits.
  SetReady(false);
  saved_ = {d6_.firstHalf, d6_.secondHalf, d6_.inclination, d6_.minAngle, d6_.maxAngle, d6_.elementToMinimize,
            d6_.faceShape};
  SetText(kFirstHalfCell, TidyNumber("%.4f", d6_.firstHalf));
  SetText(kSecondHalfCell, TidyNumber("%.4f", d6_.secondHalf));
  SetText(kInclinationCell, TidyNumber("%.4f", d6_.inclination));
  SetText(kMinimumAngleCell, TidyNumber("%.4f", d6_.minAngle));
  SetText(kMaximumAngleCell, TidyNumber("%.4f", d6_.maxAngle));
  SetChecked(kElementRadioFirst + std::clamp(d6_.elementToMinimize, 0, kCompensationElementCount - 1));
  std::vector<std::string> labels;
  int selected = 0;
  match_ = &d6_;
  // The list starts at the dipole and follows the enabled blocks after it, so an entry's index
  // equals the number of NextEnabled steps from the dipole. MatchBlockChanged depends on this. If
  // the dipole refers to none of them, the dipole itself is selected.
  for (BLOCK* b = &d6_; b != nullptr; b = b->NextEnabled()) {
    if (d6_.Refers(b)) {
      selected = static_cast<int>(labels.size());
      match_ = b;
    }
    labels.push_back(b->GetLabel());
  }
  FillList(kMatchBlockCombo, labels);
  SelectIndex(kMatchBlockCombo, selected);
  SetChecked(d6_.faceShape == kRectangularFace ? kRectangularFaceRadio : kCircularFaceRadio);
  SetChecked(kRemoteMatrices, d6_.RemotePermission() == 1);
  SetReady(true);
  SetReadOnly(kRadiusCell);
  SetReadOnly(kAngleCell);
  UpdateMatrixControls();
}

// The cumulative matrix is read from an optical block, so the search goes upstream from the
// matched one. Null means there is none, and callers then skip the matrix values or the scan.
BLOCK_Optic* TD6Dlg::MatchMatrixBlock() const {
  if (match_ == nullptr) return nullptr;
  BLOCK* optical = match_->FirstOpticalUpstream();
  return optical != nullptr ? static_cast<BLOCK_Optic*>(optical) : nullptr;
}

// Common end of the change handlers. The geometry must be updated first, since the radius and
// angle cells are filled from it.
void TD6Dlg::UpdateMatrixControls() {
  TDOB::UpdateMatrixControls();
  ShowControl(kRemoteMatrices, true);
  d6_.UpdateGeometry();
  {
    auto quiet = SuspendNotifications();
    // The sign does not matter here: a radius of -25000 m shows as "inf" just as 25000 m does.
    SetText(kRadiusCell, std::fabs(d6_.Radius()) > kInfiniteRadius ? std::string("inf")
                                                                    : TidyNumber("%.2f", d6_.Radius()));
  }
  SetText(kAngleCell, TidyNumber("%.4f", d6_.Angle()));
  TBrhoDlg::TunedValueChanged(SelectedRow());
  if (BLOCK_Optic* m = MatchMatrixBlock())
    for (int e = 0; e < kCompensationElementCount; ++e)
      SetText(kElementValueFirst + e,
              Format("%.2f", m->CumulativeMatrix()(kCompensationElements[e].row, kCompensationElements[e].column)));
  // The range in order and one degree wide at least, inside the inclination's range.
  const double lo = std::min(d6_.minAngle, d6_.maxAngle), hi = std::max(d6_.minAngle, d6_.maxAngle);
  // Limits of 30 and 10 are stored as 10 and 30, and two limits of 20 become 20 and 21. Where one
  // degree more would leave the permitted range, the lower limit moves down instead. Only the
  // block's values change; the cells keep what was typed.
  d6_.minAngle = lo;
  d6_.maxAngle = hi;
  if (hi == lo) {
    if (kInclinationRange.Contains(lo + 1))
      d6_.maxAngle = lo + 1;
    else
      d6_.minAngle = hi - 1;
  }
  ShowControl(kMinimumResultField, minimumFound_);
  if (minimumFound_) {
    const int e = std::clamp(d6_.elementToMinimize, 0, kCompensationElementCount - 1);
    SetText(kMinimumResultField, Format("AbsMinimum->  \"%s\"=%.1f  at  Angle=%.2f", kCompensationElements[e].name,
                                        scan_.minima[e].value, scan_.minima[e].angle));
  }
  ShowControl(kRecalculateNote, edited_);
}

// An edit makes the last scan stale and the matrix outdated, so the result line goes and the
// reminder appears.
void TD6Dlg::CellsEdited() {
  minimumFound_ = false;
  edited_ = true;
  UpdateMatrixControls();
}

void TD6Dlg::ExitShapeChanged() {
  if (!IsReady()) return;
  d6_.faceShape = IsChecked(kRectangularFaceRadio) ? kRectangularFace : kCircularFace;
  CellsEdited();
}

// A cell that is empty or refused while being typed leaves the block's present value in place.
void TD6Dlg::HalfLengthsChanged() {
  if (!IsReady()) return;
  d6_.firstHalf = FieldNumber(kFirstHalfCell).value_or(d6_.firstHalf);
  d6_.secondHalf = FieldNumber(kSecondHalfCell).value_or(d6_.secondHalf);
  CellsEdited();
}

void TD6Dlg::AnglesChanged() {
  if (!IsReady()) return;
  d6_.inclination = FieldNumber(kInclinationCell).value_or(d6_.inclination);
  d6_.minAngle = FieldNumber(kMinimumAngleCell).value_or(d6_.minAngle);
  d6_.maxAngle = FieldNumber(kMaximumAngleCell).value_or(d6_.maxAngle);
  CellsEdited();
}

// Repeats the walk that built the list. With nothing selected the loop does not run and the dipole
// is matched. The dipole itself is unchanged, so edited_ is left alone.
void TD6Dlg::MatchBlockChanged() {
  if (!IsReady()) return;
  match_ = &d6_;
  for (int i = SelectedIndex(kMatchBlockCombo); i > 0 && match_ != nullptr; --i) match_ = match_->NextEnabled();
  minimumFound_ = false;
  UpdateMatrixControls();
}

// The scan holds the minima of all the elements, so a found minimum stays valid and the result
// line just switches to the chosen one.
void TD6Dlg::ElementChanged() {
  if (!IsReady()) return;
  for (int e = kCompensationElementCount - 1; e >= 0; --e)
    if (IsChecked(kElementRadioFirst + e)) d6_.elementToMinimize = e;
  UpdateMatrixControls();
}

void TD6Dlg::OpenOpticalMatrix() {
  // Coming back counts as an edit whatever was done there, so OK will ask about recalculating.
  RunRegisteredBlockDialog(kBlockOpticMatrixDialog, this, d6_);
  minimumFound_ = false;
  edited_ = true;
  RecalculateOptics();
  UpdateMatrixControls();
}

void TD6Dlg::OpenDipoleTransport() {
  RunRegisteredBlockDialog(kDipoleTransportDialog, this, d6_);
  minimumFound_ = false;
  edited_ = false;
  RecalculateOptics();
  UpdateMatrixControls();
}

// The scan is kept after plotting because the result line and LastScan read from it. A matrix
// block found here also guarantees that match_ is not null.
void TD6Dlg::FindMinimum() {
  BLOCK_Optic* m = MatchMatrixBlock();
  if (m == nullptr) return;
  scan_ = ScanCompensatingDipole(d6_, *m);
  PlotCompensationScan(this, scan_, d6_, *match_);
  minimumFound_ = true;
  edited_ = false;
  UpdateMatrixControls();
}

void TD6Dlg::CmOk() {
  // Compared with the stored limits, which are already in order: with 10 to 30, an inclination of
  // 35 is refused and the dialog stays open.
  if (d6_.inclination > d6_.maxAngle || d6_.inclination < d6_.minAngle) {
    const NumberField searched{"Inclination (between the minimum and maximum angles)",
                               QuantityRange{d6_.minAngle, d6_.maxAngle, true, true, "deg"}};
    User().MessageBox(RefusalMessage(searched, Text(kInclinationCell)), windowTitle().toStdString(),
                      mb::kOk | mb::kIconWarning);
    return;
  }
  if (edited_) {
    // Any answer but Yes returns to the dialog, with the edits and the reminder still there.
    if (User().MessageBox(kRecalculateQuestion, "Recalculate?", mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return;
    // The order matters: the matrix depends on the geometry, and the line's optics on the matrix.
    d6_.UpdateGeometry();
    d6_.ComputeMatrix(d6_.SecondOrderFlag());
    RecalculateOptics();
    edited_ = false;
  }
  ShowControl(kRecalculateNote, edited_);
  d6_.SetFrom(match_);
  d6_.SetRemotePermission(IsChecked(kRemoteMatrices) ? 1 : 0);
  TBrhoDlg::CmOk();
  // Comes after the base class has handled OK, so that the matrices from the dipole onward take in
  // what it wrote.
  UpdateCumulativeMatricesFrom(&d6_);
}

void TD6Dlg::CmCancel() {
  // The handlers have been writing to the block during editing, so each value is put back before
  // the cumulative matrices are updated again.
  d6_.firstHalf = saved_.firstHalf;
  d6_.secondHalf = saved_.secondHalf;
  d6_.inclination = saved_.inclination;
  d6_.minAngle = saved_.minAngle;
  d6_.maxAngle = saved_.maxAngle;
  d6_.elementToMinimize = saved_.element;
  d6_.faceShape = saved_.faceShape;
  TBrhoDlg::CmCancel();
  UpdateCumulativeMatricesFrom(&d6_);
}

void TD6Dlg::CmHelp() { OpenHelpDocument(kCompensatingDipoleHelpTopic); }

}  // namespace zefa::ui
