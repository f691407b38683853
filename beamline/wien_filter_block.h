#pragma once
// BLOCK_Wien ("Wien"): a velocity filter of crossed electric and magnetic
// fields. Ions of the velocity beta = E / (c B) (times the ratio EB of the
// effective field lengths) pass undeflected; the others are displaced in the
// selection plane in proportion to their velocity deviation. The dispersion
// follows from a dispersion coefficient DiC and the fields.
//
// Units: E kV/m, B gauss, DiC and dispersion mm/%, lengths m.

#include "beamline/optical_block.h"

namespace zefa {

// "KeepB": which field a tune keeps.
enum WienKeep : int { kKeepElectric = 0, kKeepMagnetic = 1, kKeepDispersion = 2 };

class BLOCK_Wien : public BLOCK_Optic {
 public:
  BLOCK_Wien(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  // The momentum of the selected velocity; upstream's when none is selected.
  double Momentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  // Only with the check flag.
  bool RecomputeMatrices(int check) override;
  // Mode 1 also sets the effective-length factor to 1.
  void SetLengthMode(int method) override;
  void Tune(double momentum) override;
  // Brho of the setting nucleus at the selected velocity; -777 for beta 1.
  double MainField() override;
  // The filter has no rigidity of its own to set: both fields and the own
  // matrix, into which they write the dispersion, are kept and put back.
  std::unique_ptr<FieldSetting> TakeField() override;
  void PutField(const FieldSetting& setting) override;

  double SelectedBeta();
  double MagneticFieldFor(double beta);
  double ElectricFieldFor(double beta);
  // Keeps the dispersion; returns B.
  double SetFieldsKeepingDispersion(double beta);
  void SetFieldsForBeta(double beta);
  double InverseRigidityVelocity();
  // DiC x E / (Brho beta) of the setting nucleus at the selected velocity.
  double Dispersion();
  // The dispersion, written into the selection plane when it changed.
  double UpdateDispersion();
  double DispersionFor(double ionMass, double charge, bool write);
  void RestoreDispersion();
  // Displacement (mm) of an ion of the velocity.
  double PositionForBeta(double beta);
  bool CalibrateDispersionCoefficient() { return Calibrate(true); }
  double EstimateDispersionCoefficient();
  // The first-order matrix of the filter (mm) at the selected velocity, with
  // the dispersion coefficient it implies; false for |B| or beta below 1e-5.
  bool TransferMatrix(MATRIX& m, double& coefficient);

  int SelectionPlane() const { return plane_; }
  void SetSelectionPlane(int plane) { plane_ = plane; }
  int KeepMode() const { return keep_; }
  void SetKeepMode(int keep) { keep_ = keep; }
  int Bending() const { return bending_; }
  void SetBending(int bending) { bending_ = bending; }
  double ElectricField() const { return electric_; }
  void SetElectricField(double kVPerM) { electric_ = kVPerM; }
  double MagneticField() const { return magnetic_; }
  void SetMagneticField(double gauss) { magnetic_ = gauss; }
  double DispersionCoefficient() const { return dispersionCoefficient_; }
  void SetDispersionCoefficient(double mmPerPercent) { dispersionCoefficient_ = mmPerPercent; }
  double LengthRatio() const { return lengthRatio_; }
  void SetLengthRatio(double ratio) { lengthRatio_ = ratio; }
  double LastDispersion() const { return lastDispersion_; }

 protected:
  double OwnDispersionFor(int plane, const Creglage& nucleus) override;

 private:
  bool Calibrate(bool storeLast);
  // DiC from the dispersion (x|delta) in cm/% at the velocity.
  double CoefficientOfDispersion(double dispersionCm, double beta);
  void WriteDispersion(double dispersion);
  // Charge Z - charge change of the setting nucleus, and its ion mass (u).
  int SettingCharge() const;

  int plane_ = 1;
  int keep_ = kKeepElectric;
  int bending_ = 0;
  double electric_ = 0.01;
  double magnetic_ = 0.01;
  double dispersionCoefficient_ = 0.00048139;
  double lengthRatio_ = 1.0;
  double inverseRigidityVelocity_ = 0;
  double selectedBeta_ = 0;
  double lastDispersion_ = -777;
  int lastPlane_ = -777;
  int lastBending_ = -777;
};

}  // namespace zefa
