#pragma once
// TGNSDlg: the gas-filled separator dialog (resource 18511), the dipole dialog
// with the gas system: gas on or off, gas material, pressure, density at 760
// Torr (typed in mg/cm3, kept in g/cm3), gas length from the arc or typed, the
// deduced thickness, the charge-exchange coefficient, and which charge state
// (the block's Z-Q or the mean charge after the gas) gives the rigidity after
// the separator. The gas values are written into the block as they are typed;
// Cancel restores them (not the material, whose dialog has its own Cancel).

#include "editors/blocks/dipole_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa {
class BLOCK_GFS;
}

namespace zefa::ui {

enum GasFilledSeparatorControl : int {
  kGasYes = 17481,
  kGasNo = 17482,
  kGasMaterialButton = 17493,
  kPressureCell = 17492,
  kDensityCell = 17477,
  kCalculateDensityButton = 17476,
  kGasThicknessField = 17496,
  kGasLengthCell = 17498,
  kAutoLengthBox = 17497,
  kExchangeCoefficientCell = 17475,
  kBlockChargeRadio = 17470,
  kMeanChargeRadio = 17471,
  kMeanChargeField = 17472,
  kBlockChargeBrhoField = 17473,
  kMeanChargeBrhoField = 17474,
  kGasSystemGroup = 19011,
};

class TGNSDlg : public TBrhoDlg {
  Q_OBJECT

 public:
  TGNSDlg(QWidget* parent, BLOCK_GFS& separator, int resourceId = kGasFilledSeparatorDialog);

 protected:
  void SetupWindow() override;
  void ChargeStateChanged() override;
  void RadiusChanged() override;
  void AngleChanged() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  bool GasHandlersOn() const { return IsReady() && setupDone_; }
  void GasSwitched();
  void ChargeChoiceChanged();
  void PressureChanged();
  void DensityChanged();
  void GasLengthChanged();
  void UpdateGas();
  void ChooseGas();
  void CalculateDensity();
  void LockChargeCell();

  BLOCK_GFS& separator_;
  bool setupDone_ = false;
  double savedPressure_ = 0;
  double savedDensity_ = 0;
  double savedGasLength_ = 0;
  bool savedAutoLength_ = false;
  bool savedMeanCharge_ = false;
  bool savedGasOn_ = false;
};

}  // namespace zefa::ui
