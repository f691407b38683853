/*
 * Adds the gas filling to the magnetic rigidity dialog: gas, pressure, density, length and the
 * choice between the block's charge and the mean charge in the gas. Handlers store their input in
 * the separator and then call UpdateGas(), which recalculates the thickness and shows the rigidity
 * for both charges. They do nothing until SetupWindow() has finished filling the controls. The
 * exchange coefficient is the exception: it reaches the block on OK.
 */
#include "editors/blocks/gas_filled_separator_dialog.h"

#include <optional>

#include "beamline/gas_filled_separator_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/gas_density_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr const char* kGasFilledSeparatorHelpTopic = "help/gas_filled_separator.html";
// The starting temperature offered by the density calculation, equal to 20 degrees Celsius.
constexpr double kRoomTemperature = 293.15;  // K

// Shown with the gas on, hidden with it off.
constexpr int kGasControls[] = {19024, 19011, 19012, 19013, 19015, 19014, 19016, 19017, 19018, 19019,
                                19020, 19021, 19022, 19023, 19025, 17493, 17471, 17472, 17474, 17492,
                                17477, 17496, 17498, 17497, 17476, 17475};

bool NoChargeStates() { return gOptions->ChargeStateMode == 0; }

}  // namespace

TGNSDlg::TGNSDlg(QWidget* parent, BLOCK_GFS& separator, int resourceId)
    : TBrhoDlg(parent, separator, resourceId), separator_(separator) {
  SetNumberField(kPressureCell, "Pressure", kNonNegativeRange);
  SetNumberField(kDensityCell, "Density", kNonNegativeRange);
  SetNumberField(kGasLengthCell, "Gas length", kNonNegativeRange);
  SetNumberField(kExchangeCoefficientCell, "Exchange coefficient", kNonNegativeRange);
  for (int id : {kPressureCell, kDensityCell, kGasLengthCell, kExchangeCoefficientCell}) SetTextLimit(id, 30);
  for (int id : {kGasYes, kGasNo}) OnCommand(id, [this] { GasSwitched(); });
  for (int id : {kBlockChargeRadio, kMeanChargeRadio}) OnCommand(id, [this] { ChargeChoiceChanged(); });
  OnChange(kPressureCell, [this] { PressureChanged(); });
  OnChange(kDensityCell, [this] { DensityChanged(); });
  OnChange(kGasLengthCell, [this] { GasLengthChanged(); });
  OnCommand(kAutoLengthBox, [this] { UpdateGas(); });
  OnCommand(kGasMaterialButton, [this] { ChooseGas(); });
  OnCommand(kCalculateDensityButton, [this] { CalculateDensity(); });
}

void TGNSDlg::SetupWindow() {
  // The base setup may reach the handlers overridden here, and these must not read gas cells that
  // are still unfilled; the flag goes up just before the first GasSwitched().
  setupDone_ = false;
  TBrhoDlg::SetupWindow();
  // Saved before the lines below can force the mean charge, so Cancel returns the block's own
  // choice.
  savedPressure_ = separator_.Pressure();
  savedDensity_ = separator_.DensityAt760();
  savedGasLength_ = separator_.GasLength();
  savedAutoLength_ = separator_.AutomaticLength();
  savedMeanCharge_ = separator_.UsesMeanCharge();
  savedGasOn_ = separator_.IsGasFilled();
  {
    auto quiet = SuspendNotifications();
    SetText(kGasMaterialButton, separator_.GetText(-1));
    SetText(kPressureCell, TidyNumber("%.3g", separator_.Pressure()));
    // The cell shows a thousand times the block's density, and DensityChanged() multiplies by
    // 0.001 on the way back: 0.000178 in the block is shown as 0.178.
    SetText(kDensityCell, TidyNumber("%.3g", separator_.DensityAt760() * 1000));
    SetText(kExchangeCoefficientCell, TidyNumber("%.3f", separator_.ExchangeCoefficient()));
    SetText(kGasLengthCell, TidyNumber("%.3f", separator_.GasLength()));
    SetChecked(kAutoLengthBox, separator_.AutomaticLength());
    if (NoChargeStates()) separator_.SetMeanChargeTuning(true);
    EnableControl(kBlockChargeRadio, !NoChargeStates());
    SetChecked(separator_.UsesMeanCharge() ? kMeanChargeRadio : kBlockChargeRadio);
    SetChecked(separator_.IsGasFilled() ? kGasYes : kGasNo);
  }
  UpdateMatrixControls();
  setupDone_ = true;
  GasSwitched();
  PressureChanged();
}

// Keeps the charge choice consistent with the gas. Without gas the block's charge is used; with
// gas but no charge states in the options the mean charge is forced; otherwise the user's choice
// stands.
void TGNSDlg::GasSwitched() {
  if (!GasHandlersOn()) return;
  separator_.SetGasFilled(IsChecked(kGasYes) ? 1 : 0);
  const bool on = separator_.IsGasFilled();
  for (int id : kGasControls) ShowControl(id, on);
  {
    // The radio buttons are set under suspended notifications, since the tuning has already been
    // stored directly.
    auto quiet = SuspendNotifications();
    if (!on) {
      separator_.SetMeanChargeTuning(false);
      SetChecked(kBlockChargeRadio);
    } else if (NoChargeStates()) {
      separator_.SetMeanChargeTuning(true);
      SetChecked(kMeanChargeRadio);
    }
  }
  // Must follow the choice above, because the lock depends on whether the mean charge is in use.
  LockChargeCell();
  UpdateGas();
}

void TGNSDlg::ChargeChoiceChanged() {
  if (!GasHandlersOn()) return;
  separator_.SetMeanChargeTuning(!IsChecked(kBlockChargeRadio));
  LockChargeCell();
}

// The charge change can be typed only when charge states are on and the block's own charge is the
// one in use.
void TGNSDlg::LockChargeCell() {
  SetReadOnly(kChargeChangeCell, NoChargeStates() || separator_.UsesMeanCharge());
}

void TGNSDlg::PressureChanged() {
  if (!GasHandlersOn()) return;
  const std::optional<double> pressure = FieldNumber(kPressureCell);
  if (!pressure) return;
  separator_.SetPressure(*pressure);
  UpdateGas();
}

void TGNSDlg::DensityChanged() {
  if (!GasHandlersOn()) return;
  const std::optional<double> density = FieldNumber(kDensityCell);
  if (!density) return;
  separator_.SetDensity(*density * 0.001);
  UpdateGas();
}

void TGNSDlg::GasLengthChanged() {
  // With automatic length the cell is an output that UpdateGas() fills, so its text must not be
  // taken as input.
  if (!GasHandlersOn() || separator_.AutomaticLength()) return;
  const std::optional<double> length = FieldNumber(kGasLengthCell);
  if (!length) return;
  separator_.SetGasLength(*length);
  UpdateGas();
}

void TGNSDlg::UpdateGas() {
  if (!GasHandlersOn()) return;
  // The flag is stored first because the separator's own update and the cell's read-only state
  // both depend on it; the length is read back after that update.
  separator_.SetAutomaticLength(IsChecked(kAutoLengthBox));
  SetReadOnly(kGasLengthCell, separator_.AutomaticLength());
  const double thickness = separator_.UpdateGas();
  auto quiet = SuspendNotifications();
  if (separator_.AutomaticLength()) SetText(kGasLengthCell, TidyNumber("%.3f", separator_.GasLength()));
  SetText(kGasThicknessField, TidyNumber("%.3g", thickness));
  const Creglage& setting = *gSettingNucleus;
  const double energy = separator_.EnergyInGas(setting, -1);
  const double meanCharge = separator_.MeanChargeInGas(setting, energy, true);
  // The charge is the atomic number less the block's charge change: Z = 92 with a change of 2
  // gives q = 90.
  const int q = setting.GetZ() - separator_.ChargeChange();
  // Both rigidities use the same energy in the gas. For the mean charge the mass is taken at the
  // whole number below it and the rigidity at the fractional value: 20.7 uses the mass for charge
  // 20 but divides by 20.7.
  const double brhoQ = BrhoFromEnergy(energy, setting.GetMassWithCharge(q), q);
  const double brhoMean =
      BrhoFromEnergy(energy, setting.GetMassWithCharge(static_cast<int>(meanCharge)), meanCharge);
  SetText(kMeanChargeField, TidyNumber("%.2f", meanCharge));
  SetText(kBlockChargeBrhoField, TidyNumber("%.4f", brhoQ));
  SetText(kMeanChargeBrhoField, TidyNumber("%.4f", brhoMean));
}

void TGNSDlg::ChargeStateChanged() {
  TBrhoDlg::ChargeStateChanged();
  UpdateGas();
}

void TGNSDlg::RadiusChanged() {
  TBrhoDlg::RadiusChanged();
  // The base has stored the new radius by now. The gas needs a new calculation only if its length
  // follows the geometry; AngleChanged() works the same way.
  if (separator_.AutomaticLength()) UpdateGas();
}

void TGNSDlg::AngleChanged() {
  TBrhoDlg::AngleChanged();
  if (separator_.AutomaticLength()) UpdateGas();
}

// The material dialog edits the separator's gas directly. After OK the density in the cell is
// stored again for the new gas, which also refreshes the thickness and the rigidities.
void TGNSDlg::ChooseGas() {
  TThicknessDlg material(this, *separator_.GasMaterial(true), "Gas to fill", 2);
  if (material.Execute() != kIdOk) return;
  SetText(kGasMaterialButton, separator_.GetText(-1));
  DensityChanged();
}

// Temperature and pressure are local copies, so values changed in that dialog do not reach the
// separator. The density gets there through its cell, whose change handler stores it.
void TGNSDlg::CalculateDensity() {
  double kelvin = kRoomTemperature;
  double torr = separator_.Pressure();
  double density = 0;
  double density760 = 0;
  TGasDenDlg gasDensity(this, *separator_.GasMaterial(true), &kelvin, &torr, &density, &density760);
  if (gasDensity.Execute() != kIdOk) return;
  SetText(kDensityCell, TidyNumber("%.3g", density * 1000));
}

void TGNSDlg::CmOk() {
  // This is the one place where the coefficient is stored, so Cancel needs no saved copy of it.
  separator_.SetExchangeCoefficient(CellDouble(Text(kExchangeCoefficientCell)));
  TBrhoDlg::CmOk();
}

void TGNSDlg::CmCancel() {
  separator_.SetGasLength(savedGasLength_);
  separator_.SetAutomaticLength(savedAutoLength_);
  separator_.SetMeanChargeTuning(savedMeanCharge_);
  separator_.SetPressure(savedPressure_);
  separator_.SetDensity(savedDensity_);
  // This is the block's own update and not the dialog's, which would read the automatic length box
  // again and overwrite the restored flag. It needs the restored length, pressure and density, so
  // it comes after them.
  separator_.UpdateGas();
  separator_.SetGasFilled(savedGasOn_ ? 1 : 0);
  TBrhoDlg::CmCancel();
}

void TGNSDlg::CmHelp() { OpenHelpDocument(kGasFilledSeparatorHelpTopic); }

}  // namespace zefa::ui
