#pragma once
// BLOCK_GFS ("GasFS"): a dipole whose chamber may be filled with a gas (its own
// Compound part). With the gas on an ion travels at the mean equilibrium charge
// it reaches in the gas, so the rigidity selects by that mean charge, and the
// charge-changing collisions widen the image.
//
// Units: gas length m, density g/cm3, pressure Torr, energies MeV/u, cross
// sections cm2, spread mm.

#include <array>

#include "beamline/dipole_block.h"
#include "foundation/compound.h"

namespace zefa {

class BLOCK_GFS : public BLOCK_D, public Compound {
 public:
  BLOCK_GFS(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
  // The bend angle (the gas keeps its tilt through Ctarget::SetAngle).
  using BLOCK_D::SetAngle;

  // Planes x the three gas factors; with a row they are written at +5, +6, +7.
  double Transmission(double* row) override;
  // Gas on: the rigidity with the mean charge after the gas.
  double Momentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  void SetFullTransmission() override;
  void SetLengthMode(int) override {}
  // A tune may switch "OptionSetMean" on; it is kept with the rigidity and put back.
  void Tune(double momentum) override;
  std::unique_ptr<FieldSetting> TakeField() override;
  void PutField(const FieldSetting& setting) override;

  bool IsGasFilled() const { return gasFilled_ == 1; }
  // 0 or 1; other values and the current one are ignored.
  void SetGasFilled(int on);
  // The gas when it is on or when forced, else null.
  Compound* GasMaterial(bool force) { return IsGasFilled() || force ? this : nullptr; }
  // "OptionSetMean": the field follows the mean charge in the gas.
  bool UsesMeanCharge() const { return meanChargeTuning_; }
  void SetMeanChargeTuning(bool on) { meanChargeTuning_ = on; }
  // Density at 760 Torr and pressure; ignored unless positive.
  void SetDensity(double gPerCm3);
  double DensityAt760() const { return density760_; }
  void SetPressure(double torr);
  double Pressure() const { return pressure_; }
  double GasLength() const { return gasLength_; }
  void SetGasLength(double metres) { gasLength_ = metres; }
  bool AutomaticLength() const { return autoLength_; }
  void SetAutomaticLength(bool on) { autoLength_ = on; }
  double ExchangeCoefficient() const { return exchangeCoefficient_; }
  void SetExchangeCoefficient(double c) { exchangeCoefficient_ = c; }
  // Unreacted in the gas, charge ratio, unstopped in the gas.
  std::array<double, 3>& GasFactors() { return gasFactors_; }
  double LastMeanCharge() const { return lastMeanCharge_; }
  double LastWidth() const { return lastWidth_; }
  double LastEnergy() const { return lastEnergy_; }
  double SettingMeanCharge() const { return settingMeanCharge_; }

  // Refills the gas (density, length, thickness); its effective mass thickness
  // (mg/cm2), 0 with the gas off.
  double UpdateGas();
  // Energy after the gas of the nucleus at this block.
  double EnergyInGas(const Creglage& nucleus, double energy);
  // Mean charge in the gas at the energy (0 with the gas off), kept with its
  // width and energy; with remember also as the setting mean charge when the
  // nucleus is gSettingNucleus.
  double MeanChargeInGas(const Creglage& nucleus, double energy, bool remember);
  double RefreshMeanCharge(const Creglage& nucleus, bool remember);
  // Position spread (mm) from charge-changing collisions in the plane.
  double ChargeExchangeSpread(int plane);

 private:
  double gasLength_ = 1.0;
  bool autoLength_ = true;
  bool meanChargeTuning_ = false;
  std::array<double, 3> gasFactors_{1.0, 1.0, 1.0};
  double exchangeCoefficient_ = 1.0;
  double lastMeanCharge_ = 0;
  double lastWidth_ = 0;
  double lastEnergy_ = 0;
  double settingMeanCharge_ = 0;
  double density760_ = 0;
  double pressure_ = 760;
  int gasFilled_ = -1;
};

// Empirical electron-capture cross section (cm2) of an ion of charge q at E
// (MeV/u) in a target of atomic number Zt; -777 for E < 1e-5, Zt < 1 or q < 1.
double ChargeChangingCrossSection(double energy, double q, double targetZ);

}  // namespace zefa
