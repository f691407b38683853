/*
 * Edits an electrostatic deflector block live: the cell and radio handlers write readable input
 * straight into the block and then refresh what depends on it. TunedValueChanged() is the hub,
 * where the selected row drives the block and the other active rows are read back from it; radius
 * and gap changes end there too. The error flags set by RadiusChanged() and GapChanged() stop that
 * chain until the cell reads as a number again. CmCancel() relies on the values SetupWindow()
 * saved, and both ways of closing rebuild the matrices.
 */
#include "editors/blocks/electrostatic_dipole_dialog.h"

#include <cmath>

#include "beamline/electrostatic_dipole_block.h"
#include "beamline/ideal_magnet.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "beamline/transport_listing.h"
#include "foundation/field_ranges.h"
#include "foundation/length_ranges.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/dipole_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "views/list_win.h"
#include "views/picture_window.h"

namespace zefa::ui {

namespace {

constexpr const char* kElectrostaticDipoleHelpTopic = "help/electrostatic_dipole.html";
constexpr int kSchemePicture = 7;
constexpr const char* kAttention = "\"ZEFA++\" -  Attention!";
constexpr const char* kBendNames[] = {"Cylindrical", "Spherical", "Toroidal"};

// 1e-24 with the sign of k (+ for 0) when |k| is below it.
double GuardedStrength(double k) { return std::fabs(k) < 1e-24 ? std::copysign(1e-24, k == 0 ? 1.0 : k) : k; }
// Turns the floor set by GuardedStrength() back into a plain 0 in the listing: a strength of 1e-24
// has the root 1e-12, and times a radius of 2 m that gives 2e-12, below the 1e-10 limit.
double Shown(double v) { return std::fabs(v) < 1e-10 ? 0 : v; }

}  // namespace

TElecDipoleDlg::TElecDipoleDlg(QWidget* parent, BLOCK_ED& dipole, int resourceId)
    : TDOB(parent, dipole, kElectrostaticFamily, resourceId), dipole_(dipole) {
  // Row 3, the magnetic rigidity, is not kept as the starting row; the dialog opens on the
  // voltage, row 1, instead.
  if (selectedRow_ == 3) selectedRow_ = 1;
  SetNumberField(kGapCell, "Gap", kPlateGapRange);
  SetNumberField(kRadiusCell, "Radius", kBendRadiusRange);
  SetNumberField(kAngleCell, "Angle", kBendingAngleRange);
  SetNumberField(kToroidalRadiusCell, "Toroidal radius", kAnyNumber);
  SetNumberField(kTunedValueFirst, "Electric field", kDeflectorFieldRange);
  // The range is converted because the cell works in MJ/C while the block keeps J/C;
  // ShowTunedValues() and TunedValueChanged() apply the same factor 1e-6 when they write the row.
  SetNumberField(kTunedValueFirst + 2, "Electric rigidity", InUnit(kElectricRigidityRange, "MJ/C", 1e-6));
  SetNumberField(kTunedValueFirst + 3, "Brho", kBlockRigidityRange);
  for (int id : std::initializer_list<int>{kGapCell, kRadiusCell, kAngleCell, kToroidalRadiusCell}) SetTextLimit(id, 30);
  OnChange(kRadiusCell, [this] { RadiusChanged(); });
  OnChange(kToroidalRadiusCell, [this] { RadiusChanged(); });
  OnChange(kAngleCell, [this] { AngleChanged(); });
  OnChange(kGapCell, [this] { GapChanged(); });
  for (int id : {kHorizontalPlaneRadio, kVerticalPlaneRadio}) OnCommand(id, [this] { PlaneChanged(); });
  for (int type = 0; type < 3; ++type) OnCommand(kCylindricalRadio + type, [this] { BendTypeChanged(); });
  OnCommand(kSecondOrderBox, [this] { SecondOrderChanged(); });
  OnCommand(kShowSchemeButton, [this] { ShowScheme(); });
  OnCommand(kDeflectorMatrixButton, [this] { CalculateMatrices(); });
}

void TElecDipoleDlg::SetupWindow() {
  TDOB::SetupWindow();
  {
    // The cells get rounded text, so their change handlers must stay quiet here; otherwise an
    // angle of 12.345 shown with two decimals could be written back to the block in its rounded
    // form.
    auto quiet = SuspendNotifications();
    savedAngle_ = dipole_.Angle();
    savedField_ = dipole_.ElectricField();
    savedGap_ = dipole_.Gap();
    savedRadius_ = dipole_.Radius();
    savedPlane_ = dipole_.Direction();
    savedToroidalRadius_ = dipole_.ToroidalRadius();
    savedBendType_ = dipole_.BendType();
    savedSecondOrder_ = dipole_.SecondOrderFlag();
    // Accepting a listing changes these orders and terms, so copies are taken now, before the
    // matrix button can be used.
    savedOrders_ = {dipole_.HasSecondOrder(), dipole_.HasThirdOrder(), dipole_.HighOrderTerms(),
                    dipole_.OwnSecondOrder()};
    ShowControl(kCalibrationButton, false);
    SetChecked(dipole_.Direction() == 0 ? kHorizontalPlaneRadio : kVerticalPlaneRadio);
    // As many places as the document keeps: a gap from its smallest up shows as it is.
    SetText(kGapCell, TidyNumber("%.6f", dipole_.Gap()));
    ShowTunedValues();
    SetText(kRadiusCell, TidyNumber("%.4f", dipole_.Radius()));
    SetText(kAngleCell, TidyNumber("%.2f", dipole_.Angle()));
    SetText(kToroidalRadiusCell, TidyNumber("%.3f", dipole_.ToroidalRadius()));
    // A stored bend type outside 0..2 selects the nearest radio button; the block keeps its number
    // until a button is clicked.
    SetChecked(kCylindricalRadio + std::clamp(dipole_.BendType(), 0, 2));
    SetChecked(kSecondOrderBox, dipole_.SecondOrderFlag() != 0);
  }
  // These calls come after the quiet scope has ended. TunedValueChanged() is last because it fills
  // the rows that ShowTunedValues() left out, starting from the selected one.
  SectionElementChanged();
  SelectTunedParameter();
  ShowLength();
  TunedValueChanged(selectedRow_);
}

// Writes the selected row alone; the array order must match the row numbers 0..3 used in the
// switch of TunedValueChanged(). With no row selected (a negative index) nothing is written.
void TElecDipoleDlg::ShowTunedValues() {
  const double values[] = {dipole_.ElectricField(), dipole_.Voltage(), dipole_.ElectricRigidity() * 1e-6,
                           dipole_.MainField()};
  if (selectedRow_ >= 0) WriteRow(selectedRow_, TidyNumber("%.5g", values[selectedRow_]));
}

void TElecDipoleDlg::TunedValueChanged(int row) {
  ShowErrorMark();
  // The error mark is refreshed before this test, so it is also updated when bad input ends the
  // call here. A change reported for a row other than the selected one is ignored, which keeps a
  // single row in charge.
  if (!IsReady() || valueError_ || extraError_ || row != selectedRow_) return;
  TDOB::TunedValueChanged(row);
  {
    auto quiet = SuspendNotifications();
    const double value = rows_[row].value;
    switch (row) {
      case 0:
        dipole_.SetElectricField(value);
        dipole_.UpdateVoltage();
        break;
      case 1: dipole_.SetVoltage(value); break;
      case 2: dipole_.SetElectricRigidity(value); break;
      default: dipole_.SetField(value); break;
    }
    // MainField() is called before the array is built, and the braces evaluate left to right, so
    // the voltage is updated before the electric rigidity is read. Keep this order when adding a
    // row.
    const double brho = dipole_.MainField();
    const double values[] = {dipole_.ElectricField(), dipole_.UpdateVoltage(), dipole_.ElectricRigidity() * 1e-6,
                             brho};
    for (int other = 0; other < rowCount_; ++other) {
      // The driving row is skipped so that the user's text is not reformatted while it is being
      // typed.
      if (other == row || !rows_[other].active) continue;
      rows_[other].value = values[other];
      WriteRow(other, TidyNumber("%.5g", values[other]));
    }
  }
  UpdateMatrixControls();
}

// Serves both the radius and the toroidal radius cell. An unreadable toroidal radius leaves the
// block's last one in force, whereas an unreadable radius raises valueError_, which blanks the
// length and stops the tuned rows from being recalculated.
void TElecDipoleDlg::RadiusChanged() {
  if (!IsReady()) return;
  if (const std::optional<double> toroidal = FieldNumber(kToroidalRadiusCell)) dipole_.SetToroidalRadius(*toroidal);
  const std::optional<double> radius = FieldNumber(kRadiusCell);
  valueError_ = !radius;
  if (radius) dipole_.SetRadius(*radius);
  ShowLength();
  TunedValueChanged(selectedRow_);
}

// The tuned rows are not recalculated for a new angle, just the length. Unreadable text leaves the
// block's last angle and raises no error flag here.
void TElecDipoleDlg::AngleChanged() {
  if (!IsReady()) return;
  const std::optional<double> angle = FieldNumber(kAngleCell);
  if (!angle) return;
  dipole_.SetAngle(*angle);
  ShowLength();
}

void TElecDipoleDlg::GapChanged() {
  if (!IsReady()) return;
  const std::optional<double> gap = FieldNumber(kGapCell);
  if (gap) dipole_.SetGap(*gap);
  // The gap has its own flag because the length does not depend on it: extraError_ stops
  // TunedValueChanged() but leaves the length shown, which valueError_ would blank.
  extraError_ = !gap;
  TunedValueChanged(selectedRow_);
}

void TElecDipoleDlg::ShowLength() {
  SetText(kLengthField, valueError_ ? std::string() : Format("%.4f", dipole_.GeometricLength()));
  SetText(kRadiusField, valueError_ ? std::string() : TidyNumber("%.3f", dipole_.Radius()));
}

void TElecDipoleDlg::PlaneChanged() {
  if (!IsReady()) return;
  dipole_.SetDirection(IsChecked(kHorizontalPlaneRadio) ? 0 : 1);
  UpdateMatrixControls();
}

int TElecDipoleDlg::CheckedBendType() const {
  for (int type = 0; type < 3; ++type)
    if (IsChecked(kCylindricalRadio + type)) return type;
  return 0;
}

void TElecDipoleDlg::BendTypeChanged() {
  if (!IsReady()) return;
  dipole_.SetBendType(CheckedBendType());
  // The same condition stands in SectionElementChanged(); the two must agree, or the cell's state
  // would depend on which control was used last.
  EnableControl(kToroidalRadiusCell, IsElementBlock() && dipole_.BendType() == kToroidalBend);
}

void TElecDipoleDlg::SecondOrderChanged() {
  if (!IsReady()) return;
  dipole_.SetSecondOrderFlag(IsChecked(kSecondOrderBox) ? 1 : 0);
}

bool TElecDipoleDlg::IsElementBlock() const { return block_.GetSEMethod() == kElementMethod; }

void TElecDipoleDlg::SectionElementChanged() {
  if (!IsReady()) return;
  // The base runs first so that the enabling below has the last word on these controls.
  TDOB::SectionElementChanged();
  const bool element = IsElementBlock();
  for (int id : std::initializer_list<int>{kDeflectorMatrixButton, kShowSchemeButton, kCylindricalRadio,
                                          kCylindricalRadio + 1, kCylindricalRadio + 2})
    EnableControl(id, element);
  EnableControl(kToroidalRadiusCell, element && dipole_.BendType() == kToroidalBend);
}

void TElecDipoleDlg::UpdateMatrixControls() {
  TDOB::UpdateMatrixControls();
  // Comes after the base call, so that the asterisks replace whatever the two fields held when the
  // radius or the base's tweak value is in error.
  if (valueError_ || tweakError_)
    for (int id : std::initializer_list<int>{kLengthField, kRadiusField}) SetText(id, "*****");
}

void TElecDipoleDlg::ShowScheme() {
  auto* window = new TShowBitWin(this, "Electrostatic dipole (deflector) scheme", kSchemePicture);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

// Borrows the block for one calculation and leaves its own matrix, momentum matrix and
// second-order map as they were. The two first-order matrices and the map must be copied before
// ComputeMatrix() and put back before leaving; an early return in between would leave the computed
// ones in the block.
std::vector<std::string> TElecDipoleDlg::MatrixListing() {
  // The block computes its matrices in place; the listing takes them and the
  // block gets its own back.
  const OPTICAL_MATRIX own = dipole_.OwnMatrix();
  const OPTICAL_MATRIX momentum = dipole_.MomentumMatrix();
  const SecondOrderMap second = dipole_.OwnSecondOrder();
  dipole_.ComputeMatrix();
  const OPTICAL_MATRIX transfer = dipole_.OwnMatrix();
  const OPTICAL_MATRIX selection = dipole_.MomentumMatrix();
  const SecondOrderMap transferSecond = dipole_.OwnSecondOrder();
  dipole_.OwnMatrix() = own;
  dipole_.MomentumMatrix() = momentum;
  dipole_.OwnSecondOrder() = second;

  // A second calculation, on a separate magnet object, supplies the quantities the block does not
  // hand out here: length, field index and the two focusing strengths. It uses the block's present
  // geometry and the setting nucleus's velocity.
  o_idealmagnet magnet;
  o_idealmagnet::Init(magnet);
  magnet.rho = dipole_.Radius();
  magnet.theta = dipole_.Angle();
  magnet.beta = dipole_.SelectedBeta(*gSettingNucleus);
  magnet.toroidalRadius = dipole_.ToroidalRadius();
  magnet.bendType = dipole_.BendType();
  magnet.direction = dipole_.Direction();
  o_idealmagnet::Compute(magnet, kElectrostaticDeflectorMode);
  const double gamma = GammaFromBeta(magnet.beta);
  const double k2x = GuardedStrength(magnet.k2x), k2y = GuardedStrength(magnet.k2y);
  const double r0 = dipole_.Radius();
  // With 1 + half = (gamma + 1) / 2, the listed Nk and Nm add up to 1. For gamma = 1.25, half is
  // 0.125, Nk = 1.28125 / 1.125 / 1.25 = 0.9111 and Nm = 0.125 / 1.125 / 1.25 = 0.0889.
  const double half = (gamma - 1) / 2;

  std::vector<std::string> lines = {" ", IdealMagnetModeName(kElectrostaticDeflectorMode),
                                    Format("mode = %s", kBendNames[std::clamp(dipole_.BendType(), 0, 2)]), " ",
                                    Format("direct = %c", dipole_.Direction() == 0 ? 'X' : 'Y'),
                                    Format("radius = %.3g m", r0)};
  if (dipole_.BendType() == kToroidalBend) lines.push_back(Format(" tor_r = %.3g m", dipole_.ToroidalRadius()));
  // e_xi and n_eta take the root of the absolute strength, so they lose its sign; the k2x and k2y
  // lines still show it. For k2x = 0.5 and a radius of 2 m, e_xi is 1.4142.
  for (const std::string& line :
       {Format(" angle = %.4g deg", magnet.theta), Format("length = %.4g m", magnet.length),
        Format("     n = %.3g", magnet.n), Format("  beta = %.5g", magnet.beta),
        Format("  e_xi = %.5g", Shown(std::sqrt(std::fabs(k2x)) * r0)),
        Format(" n_eta = %.5g", Shown(std::sqrt(std::fabs(k2y)) * r0)),
        Format("    Nk = %.5g", (gamma * gamma + 1) / 2 / (1 + half) / gamma),
        Format("    Nm = %.5g", half / (1 + half) / gamma), Format("   k2x = %.3g m^(-2)", k2x),
        Format("   k2y = %.3g m^(-2)", k2y)})
    lines.push_back(line);

  TransportListingInput input;
  input.label = block_.GetLabel();
  input.first = &transfer;
  // The input holds pointers to the local copies, which must outlive the TransportListing() calls.
  // A null second order leaves that part out; the selection matrix below is listed without one in
  // any case.
  input.second = dipole_.SecondOrderFlag() != 0 ? &transferSecond : nullptr;
  lines.push_back(" ");
  lines.push_back("[D] --  Momentum transfer matrix (Important!)");
  for (const std::string& line : TransportListing(input)) lines.push_back(line);
  input.first = &selection;
  input.second = nullptr;
  lines.push_back(" ");
  lines.push_back("[D] --  Electrostatic rigidity selection (Important!)");
  for (const std::string& line : TransportListing(input)) lines.push_back(line);
  return lines;
}

void TElecDipoleDlg::CalculateMatrices() {
  // The window has no parent and deletes itself on closing, so it can stay open after the dialog
  // has gone. It is shown before the question so that the user can read the numbers first.
  auto* window = new TListWin(nullptr, "", false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(" Utility: Electrostatic deflector");
  for (const std::string& line : MatrixListing()) window->AddLine(line);
  window->UpdateExtents();
  window->show();
  if (User().MessageBox("Do you want to assign these calculations with the optical matrix of the current block?",
                        "Accept?", mb::kYesNo | mb::kIconQuestion) != kIdYes)
    return;
  // Reached on Yes alone; any other answer leaves the block as it was, since MatrixListing() has
  // put its matrices back. The old matrices are cleared and the order switch is set before the
  // recalculation.
  dipole_.ClearMatrices();
  dipole_.SetSecondOrder(dipole_.SecondOrderFlag() > 0);
  dipole_.RecomputeMatrices(0);
}

// Compares the block length with the arc, radius times angle in radians: 4 m and 30 degrees give
// 2.094 m, so a 2 m block brings up the message. A disabled block counts as length 0, and the
// absolute value covers negative angles. It informs and does not prevent closing.
void TElecDipoleDlg::CheckLength() {
  const double length = dipole_.IsEnabled() ? dipole_.GetLength() : 0;
  if (length < std::fabs(dipole_.Radius() * dipole_.Angle() * kDegToRadPrecise))
    User().MessageBox("Length of the dipole exceeds\n\r the block length!", kAttention,
                      mb::kOk | mb::kIconInformation);
}

void TElecDipoleDlg::CmOk() {
  CheckLength();
  RebuildMatrices();
  TDOB::CmOk();
}

// The order matters: the line's cumulative matrices are updated from this block on, so its own
// must be built first.
void TElecDipoleDlg::RebuildMatrices() {
  BuildMatricesFromSettings(dipole_);
  UpdateCumulativeMatricesFrom(&dipole_);
}

void TElecDipoleDlg::CmCancel() {
  dipole_.SetGap(savedGap_);
  dipole_.SetRadius(savedRadius_);
  dipole_.SetAngle(savedAngle_);
  dipole_.SetElectricField(savedField_);
  // The voltage is not saved; it follows from the restored field, and so the gap has to be back in
  // place before this call.
  dipole_.UpdateVoltage();
  dipole_.SetDirection(savedPlane_);
  dipole_.SetToroidalRadius(savedToroidalRadius_);
  dipole_.SetBendType(savedBendType_);
  dipole_.SetSecondOrderFlag(savedSecondOrder_);
  dipole_.SetSecondOrder(savedOrders_.second);
  dipole_.SetThirdOrder(savedOrders_.third);
  dipole_.HighOrderTerms() = savedOrders_.terms;
  dipole_.OwnSecondOrder() = savedOrders_.secondOrderMatrices;
  // Called for its effect on the block, as the result is not used; the geometry and field must be
  // restored by now.
  dipole_.MainField();
  RebuildMatrices();
  TDOB::CmCancel();
  CheckLength();
}

void TElecDipoleDlg::CmHelp() { OpenHelpDocument(kElectrostaticDipoleHelpTopic); }

}  // namespace zefa::ui
