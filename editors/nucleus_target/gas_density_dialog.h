#pragma once
// TGasDenDlg: the density of a gas from its molar mass (from its formula, or typed
// for a mixture such as air), temperature and pressure. "Fix" hands the two
// densities, temperature and pressure back and writes the mixture flag and molar
// mass into the gas; Cancel changes nothing.

#include "foundation/compound.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kGasDensityDialog = 11036;

inline constexpr int kGasName = 18600;
inline constexpr int kFormulaRadio = 8240;
inline constexpr int kMixtureRadio = 8241;
inline constexpr int kMixtureHint = 8242;
inline constexpr int kMolarMassLabel = 8243;
inline constexpr int kMolarMassEdit = 8244;
inline constexpr int kTemperatureEdit = 18601;
inline constexpr int kPressureEdit = 18602;
inline constexpr int kDensityText = 18603;
inline constexpr int kDensity760Text = 18604;
inline constexpr int kUnitsConverterButton = 18605;

class TGasDenDlg : public Dialog {
  Q_OBJECT

 public:
  // A pressure of exactly -777 (undefined) becomes 760 Torr in a read-only cell.
  TGasDenDlg(QWidget* parent, Compound& gas, double* kelvin, double* torr, double* density,
             double* density760, int resourceId = kGasDensityDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void EvModeChosen();
  void Recalculate();

  Compound& gas_;
  double* kelvin_;
  double* torr_;
  double* density_;
  double* density760_;
  bool pressureFixed_ = false;
  bool mixture_ = false;
  bool valid_ = false;
  double molarMass_ = 0;
  double workDensity_ = 0;
  double workDensity760_ = 0;
  double workKelvin_ = 0;
  double workTorr_ = 0;
};

}  // namespace zefa::ui
