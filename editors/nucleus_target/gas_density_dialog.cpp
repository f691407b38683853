/*
 * Works out an ideal-gas density while the user types and hands it back only on OK. Setup copies
 * the caller's temperature and pressure into working fields; edits and mode changes lead to
 * Recalculate, which alone sets the results, the validity flag and the state of the OK button.
 * CmOk then copies the last valid results through the caller's pointers, which must outlive the
 * dialog.
 */
#include "editors/nucleus_target/gas_density_dialog.h"

#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/gas_density.h"
#include "platform/ui/command_target.h"

namespace zefa::ui {

namespace {

constexpr double kUndefinedPressure = -777;
constexpr int kCmUnitsConverter = 21479;

}  // namespace

TGasDenDlg::TGasDenDlg(QWidget* parent, Compound& gas, double* kelvin, double* torr, double* density,
                       double* density760, int resourceId)
    : Dialog(parent, resourceId),
      gas_(gas),
      kelvin_(kelvin),
      torr_(torr),
      density_(density),
      density760_(density760) {
  // The undefined pressure is a marker that a double holds exactly, so == is reliable. The default
  // goes through the pointer because SetupWindow reads the starting pressure from there.
  if (*torr_ == kUndefinedPressure) {
    *torr_ = 760.0;
    pressureFixed_ = true;
  }
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}, {kUnitsConverterButton, 21479, 24}});
  for (int id : {kMolarMassEdit, kTemperatureEdit, kPressureEdit}) {
    SetTextLimit(id, 30);
    OnChange(id, [this] { Recalculate(); });
  }
  SetNumberField(kMolarMassEdit, "Molar mass", InUnit(kPositiveRange, "g/mol"));
  SetNumberField(kTemperatureEdit, "Temperature", InUnit(kPositiveRange, "K"));
  SetNumberField(kPressureEdit, "Pressure", InUnit(kNonNegativeRange, "Torr"));
  OnCommand(kFormulaRadio, [this] { EvModeChosen(); });
  OnCommand(kMixtureRadio, [this] { EvModeChosen(); });
  OnCommand(kUnitsConverterButton, [] { Post(gMainWindowTarget, kCmUnitsConverter); });
}

void TGasDenDlg::SetupWindow() {
  workKelvin_ = *kelvin_;
  workTorr_ = *torr_;
  mixture_ = !gas_.IsMolecularFormula();
  molarMass_ = gas_.GetMixtureMolarMass();
  SetText(kTemperatureEdit, TidyNumber("%.3f", workKelvin_));
  SetText(kPressureEdit, TidyNumber("%.5g", workTorr_));
  SetText(kMolarMassEdit, TidyNumber("%.1f", molarMass_));
  SetReadOnly(kPressureEdit, pressureFixed_);
  SetText(kGasName, gas_.GetText(0));
  SetChecked(mixture_ ? kMixtureRadio : kFormulaRadio);
  // Filling the cells above can call Recalculate while some are still empty; it returns at once
  // until this line, and EvModeChosen then does the first full calculation.
  SetReady(true);
  EvModeChosen();
}

void TGasDenDlg::EvModeChosen() {
  mixture_ = !IsChecked(kFormulaRadio);
  for (int id : {kMixtureHint, kMolarMassLabel, kMolarMassEdit}) ShowControl(id, mixture_);
  Recalculate();
}

void TGasDenDlg::Recalculate() {
  if (!IsReady()) return;
  const std::optional<double> torr = FieldNumber(kPressureEdit);
  const std::optional<double> kelvin = FieldNumber(kTemperatureEdit);
  const std::optional<double> mass = FieldNumber(kMolarMassEdit);
  // The molar mass counts only for a mixture: with a formula chosen, an empty mass cell does not
  // block OK.
  if (!torr || !kelvin || (mixture_ && !mass)) {
    valid_ = false;
    SetText(kDensityText, "-");
    SetText(kDensity760Text, "-");
    EnableControl(kIdOk, false);
    return;
  }
  workTorr_ = *torr;
  // A temperature below the lowest allowed is raised for the calculation and for the value handed
  // back, while the cell keeps what was typed.
  workKelvin_ = std::max(*kelvin, kLowestGasTemperature);
  if (mixture_) molarMass_ = *mass;
  const double molarMass = mixture_ ? molarMass_ : gas_.MolarMass();
  const GasDensities densities = IdealGasDensities(molarMass, workKelvin_, workTorr_);
  valid_ = densities.valid;
  workDensity_ = densities.atPressure;
  workDensity760_ = densities.at760Torr;
  // mg/cm3 = kg/m3 = g/L
  SetText(kDensityText, valid_ ? TidyNumber("%.3g", workDensity_ * 1000) : std::string(" "));
  SetText(kDensity760Text, valid_ ? TidyNumber("%.3g", workDensity760_ * 1000) : std::string(" "));
  EnableControl(kIdOk, valid_);
}

void TGasDenDlg::CmOk() {
  if (!valid_) return;
  *density_ = workDensity_;
  *density760_ = workDensity760_;
  *torr_ = workTorr_;
  *kelvin_ = workKelvin_;
  if (mixture_)
    gas_.SetGasMixture();
  else
    gas_.ClearGasMixture();
  // With a formula chosen this is still the mass last read in mixture mode, or the one the gas
  // came with.
  gas_.SetMixtureMolarMass(molarMass_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
