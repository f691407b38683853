/*
 * Edits one fitting constraint and shows it as a TRANSPORT line. The controls write into the block
 * through ConstraintChanged(), CodeChanged() and the type list's handler, and these finish in
 * UpdateLine(), which redraws the line and the derived numbers from the block and not from the
 * cells. SetupWindow() saves the block's numbers before filling the controls, so that Cancel can
 * return them. The listings work on copies converted to the chosen length unit.
 */
#include "editors/blocks/fit_dialog.h"

#include <algorithm>
#include <cmath>

#include "beamline/fit_block.h"
#include "beamline/fit_constraint_line.h"
#include "beamline/transport_listing.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/listing_window.h"
#include "editors/nucleus_target/beam_vector_dialog.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "views/picture_window.h"

namespace zefa::ui {

namespace {

constexpr const char* kFitHelpTopic = "help/block_dialogs.html#fitting-constraint";
// The 36 first-order elements, the seven beam sizes and the second-order element: 36 + 7 + 1 = 44.
constexpr int kConstraintCount = 44;
constexpr int kFitTypeCount = 3;
constexpr int kTypicalConstraintsPicture = 8;
const char* const kTypes[kFitTypeCount] = {"Equal to", "Lower limit is", "Upper limit is"};

// 0: normally zero, 2: normally one, 1: any value (row output, column input).
constexpr int kTrivialElements[6][6] = {{1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 1},
                                        {0, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 2, 1}, {0, 0, 0, 0, 0, 1}};

}  // namespace

// The comparison is exact: element (4, 4) is trivial at 1 but not at 1.0001, and (0, 2) is trivial
// at 0 but not at 1e-12. Entries marked 1 in the table are not trivial at any value. Both indices
// must lie in 0..5, as nothing checks them.
bool TrivialFitElement(int i, int j, double value) {
  return (kTrivialElements[i][j] == 0 && value == 0) || (kTrivialElements[i][j] == 2 && value == 1);
}

TFitDlg::TFitDlg(QWidget* parent, BLOCK_Fit& fit, int resourceId)
    : TOpticMatrixAndBeamDlg(parent, fit.CumulativeMatrix(), gOpticsBeam, fit.GetLabel(), true, resourceId),
      fit_(fit) {
  SetCaption(fit.GetLabel());
  SetNumberField(kFitValueCell, "Value", kAnyNumber);
  SetNumberField(kFitAccuracyCell, "Accuracy", kNonNegativeRange);
  for (int c = 0; c < kConstraintCount; ++c) OnCommand(kFitElementFirst + c, [this] { ConstraintChanged(); });
  OnCommand(kFitActiveCheck, [this] { ConstraintChanged(); });
  for (int id : {kFitValueCell, kFitAccuracyCell, kFitNameCell}) OnChange(id, [this] { ConstraintChanged(); });
  OnChange(kFitTypeList, [this] {
    // A list without a selection gives a negative index, which is stored as 0, \"Equal to\".
    fit_.operand = std::max(SelectedIndex(kFitTypeList), 0);
    UpdateLine();
  });
  for (int k = 0; k < 3; ++k) OnChange(kFitCodeFirst + k, [this] { CodeChanged(); });
  OnCommand(kFitTypicalButton, [this] {
    (new TShowBitWin(this, "Typical TRANSPORT constraints", kTypicalConstraintsPicture))->show();
  });
  OnCommand(kFitMapsButton, [this] { ShowListing(false); });
  OnCommand(kFitAberrationsButton, [this] { ShowListing(true); });
  OnCommand(kFitBeamButton, [this] { OptimizationBeam(); });
}

void TFitDlg::SetupWindow() {
  TOpticMatrixAndBeamDlg::SetupWindow();
  SetReady(false);
  // The block itself is corrected, and before the copy is saved, so Cancel returns a valid index
  // as well: a stored 50 becomes 43.
  fit_.constraint = std::clamp(fit_.constraint, 0, kConstraintCount - 1);
  savedConstraint_ = fit_.constraint;
  // This copy must be taken before the type list is filled, because the list's handler writes the
  // operand without testing IsReady().
  savedOperand_ = fit_.operand;
  savedActive_ = fit_.active;
  savedCode_ = fit_.secondOrderCode;
  savedValue_ = fit_.value;
  savedPrecision_ = fit_.precision;

  FillList(kFitTypeList, {kTypes, kTypes + kFitTypeCount});
  SelectIndex(kFitTypeList, std::clamp(fit_.operand, 0, kFitTypeCount - 1));
  const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6"};
  for (int k = 0; k < 3; ++k) {
    FillList(kFitCodeFirst + k, digits);
    // SecondOrderIndex() counts its places from 1 but returns indices from 0, so index 0 selects
    // the digit \"1\".
    SelectIndex(kFitCodeFirst + k, std::clamp(fit_.SecondOrderIndex(k + 1), 0, 5));
  }
  SetChecked(kFitElementFirst + fit_.constraint);
  SetChecked(kFitActiveCheck, fit_.active == 1);
  const MATRIX& matrix = fit_.CumulativeMatrix();
  // Elements are numbered row by row: i = 4, j = 4 is constraint 28, control 11429. A constraint
  // the block already has stays checked even if its element is disabled here; the controls beyond
  // the first 36 are not touched.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EnableControl(kFitElementFirst + 6 * i + j, !TrivialFitElement(i, j, matrix(i, j)));
  SetText(kFitValueCell, TidyNumber("%f", fit_.value));
  SetText(kFitAccuracyCell, TidyNumber("%f", fit_.precision));
  SetText(kFitNameCell, fit_.GetLabel());
  SetReady(true);
  UpdateLine();
}

void TFitDlg::UnitChanged() {
  TOpticMatrixAndBeamDlg::UnitChanged();
  // During setup the block's numbers may not be in the controls yet; SetupWindow() draws the line
  // itself at the end.
  if (IsReady()) UpdateLine();
}

void TFitDlg::UpdateLine() {
  SetText(kFitLineText, FitTransportLine(fit_.operand, fit_.constraint, fit_.secondOrderCode, fit_.value,
                                         fit_.precision, fit_.GetLabel()));
  const double value = fit_.SecondOrderValue(unit_);
  SetText(kFitSecondOrderText, Format("%+.3e", value));
  BEAM start = gOpticsBeam;
  MATRIX::SetLengthUnit(start, unit_, kFirstOrderMatrix);
  // An index outside the phase space counts as a beam size of 0, so the aberration shows as zero
  // instead of reading past the beam.
  const auto beamOf = [&start](int row) { return row >= 0 && row < kPhaseSpaceSize ? start[row] : 0.0; };
  // The element times the start beam's sizes in its two input coordinates: 2e-3 with sizes 5 and
  // 10 gives +1.00e-01. Element and beam must be in the same unit, hence the conversion of the
  // beam copy above.
  SetText(kFitAberrationText,
          Format("%+.2e", value * beamOf(fit_.SecondOrderIndex(2)) * beamOf(fit_.SecondOrderIndex(3))));
  SetText(kFitRadiusUnit, Text(1249));
  const double radius = OwnBeam().Radius();
  SetText(kFitRadiusText, TidyNumber(radius >= 10000 ? "%.2e" : "%.3f", radius));
}

void TFitDlg::ConstraintChanged() {
  if (!IsReady()) return;
  // Running downwards lets the lowest checked control win; if none is checked, the constraint
  // stays as it was.
  for (int c = kConstraintCount - 1; c >= 0; --c)
    if (IsChecked(kFitElementFirst + c)) fit_.constraint = c;
  // Unreadable text keeps the block's last number, so a half-typed value does not reset it.
  fit_.value = FieldNumber(kFitValueCell).value_or(fit_.value);
  fit_.precision = FieldNumber(kFitAccuracyCell).value_or(fit_.precision);
  fit_.SetLabel(Text(kFitNameCell).c_str(), true);
  fit_.active = IsChecked(kFitActiveCheck) ? 1 : 0;
  UpdateLine();
}

void TFitDlg::CodeChanged() {
  if (!IsReady()) return;
  // The three digits are stored as one code, so all of them are read again whichever list changed.
  fit_.SetSecondOrderElement(SelectedIndex(kFitCodeFirst), SelectedIndex(kFitCodeFirst + 1),
                             SelectedIndex(kFitCodeFirst + 2));
  UpdateLine();
}

void TFitDlg::ShowListing(bool aberrations) {
  SecondOrderMap second = fit_.CumulativeSecondOrder();
  // This converts a copy; the block's own maps keep their unit. The index k goes along because the
  // conversion of a second-order map depends on which coordinate it belongs to.
  for (int k = 0; k < kPhaseSpaceSize; ++k) MATRIX::SetLengthUnit(second[k], unit_, kSecondOrderMatrix, k);
  std::vector<std::string> lines;
  if (aberrations) {
    BEAM beam = gOpticsBeam;
    MATRIX::SetLengthUnit(beam, unit_, kFirstOrderMatrix);
    lines = AberrationListing(fit_.GetLabel(), unit_, matrices_[0], second, beam);
  } else {
    TransportListingInput input;
    input.label = fit_.GetLabel();
    input.local = false;
    input.unit = unit_;
    input.first = &matrices_[0];
    input.second = &second;
    lines = TransportListing(input);
  }
  // The first line doubles as the window title, so a listing must have at least one line.
  ShowListingWindow(lines.front(), lines);
}

void TFitDlg::OptimizationBeam() {
  if (TBeamOptimumDlg(this, gOpticsBeam).Execute() != kIdOk) return;
  // The beam at the block is brought up to date first, because UpdateLine() reads its radius.
  UpdateBeam();
  UpdateLine();
}

// Nothing is left to store, as the handlers have already written the changes into the block.
void TFitDlg::CmOk() { CloseWindow(kIdOk); }

void TFitDlg::CmCancel() {
  fit_.constraint = savedConstraint_;
  fit_.operand = savedOperand_;
  fit_.active = savedActive_;
  fit_.secondOrderCode = savedCode_;
  fit_.value = savedValue_;
  fit_.precision = savedPrecision_;
  Dialog::CmCancel();
}

void TFitDlg::CmHelp() { OpenHelpDocument(kFitHelpTopic); }

}  // namespace zefa::ui
