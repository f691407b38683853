#pragma once
// BLOCK_Drift: every straight section of the line ("Drift"): a field-free drift
// of the beam line or a standard drift, a magnetic quadrupole and/or sextupole,
// or an electrostatic quadrupole. A standard drift gives up to calculated
// multipole neighbours the part of its length their field reaches into.
// Multipoles build their matrices from pole-tip fields, apertures and the
// rigidity of the setting nucleus, in cm, mrad and percent (unit flag 1).
//
// Units: lengths m, half-apertures cm, pole-tip fields kG, voltage kV,
// rigidity Tm, electric rigidity J/C.

#include "beamline/optical_block.h"

namespace zefa {

// Drift types ("Mode").
enum DriftType : int { kBeamlineDrift = 0, kStandardDrift = 1, kMagneticMultipole = 2, kElectricQuadrupole = 3 };
// Effective-length modes ("Leff_mode").
enum EffectiveLengthMode : int { kKeepLength = 0, kManualLength = 1, kCalculatedLength = 2, kFileLength = 3 };
// "CalculateAuto" of a multipole: what it keeps when the rigidity changes.
enum MultipoleKeep : int { kKeepNothing = 0, kKeepMatrix = 1, kKeepField = 2 };

class BLOCK_Drift : public BLOCK_Optic {
 public:
  BLOCK_Drift(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
  // Rebuilds (check cleared); the momentum is not used.
  void Tune(double) override { RecomputeMatrices(0); }
  // Brho (Tm) of the setting nucleus at this drift.
  double MainField() override;
  void SetLength(double length, bool keepMatrices = false) override;

  int DriftType() const { return type_; }
  bool IsStandard() const { return type_ == kStandardDrift; }
  void SetDriftType(int type);
  int GetShowLength() const { return showLength_; }
  void SetShowLength(int selector);

  double EffectiveLength() const { return effectiveLength_; }
  void SetEffectiveLength(double metres) { effectiveLength_ = metres; }
  int EffectiveLengthMode() const { return effectiveLengthMode_; }
  void SetEffectiveLengthMode(int mode) { effectiveLengthMode_ = mode; }
  double EffectiveLengthCoefficient() const { return effectiveLengthCoefficient_; }
  void SetEffectiveLengthCoefficient(double c) { effectiveLengthCoefficient_ = c; }
  int AdjustmentCount() const { return adjustments_; }
  double QuadrupoleAperture() const { return quadAperture_; }
  double QuadrupoleField() const { return quadField_; }
  double SextupoleAperture() const { return sextAperture_; }
  double SextupoleField() const { return sextField_; }
  void SetQuadrupole(double halfApertureCm, double fieldKG) {
    quadAperture_ = halfApertureCm;
    quadField_ = fieldKG;
  }
  // A copy of the quadrupole field (kG) kept on request; memory only, 0 at creation.
  double ScratchQuadField() const { return scratchQuadField_; }
  void SetScratchQuadField(double fieldKG) { scratchQuadField_ = fieldKG; }
  // The quadrupole field (kG) as read from the experiment file, before any tuning.
  double InitialQuadField() const { return initialQuadField_; }
  void SetInitialQuadField(double fieldKG) { initialQuadField_ = fieldKG; }
  // Values of a separator settings printout, kept until applied; memory only.
  // The fields (kG) are -777 when the printout had no line for the block.
  double MeasuredQuadField = kAbsentValue;
  double QuadFieldFactor = 1.0;
  double MeasuredSextField = kAbsentValue;
  void SetSextupole(double halfApertureCm, double fieldKG) {
    sextAperture_ = halfApertureCm;
    sextField_ = fieldKG;
  }
  double Voltage() const { return voltage_; }
  void SetVoltage(double kV) { voltage_ = kV; }
  double CorrespondingRigidity() const { return correspondBrho_; }
  void SetCorrespondingRigidity(double brho) { correspondBrho_ = brho; }
  double CorrespondingElectricRigidity() const { return correspondErho_; }
  void SetCorrespondingElectricRigidity(double erho) { correspondErho_ = erho; }
  int SecondOrderFlag() const { return secondOrderFlag_; }
  void SetSecondOrderFlag(int flag) { secondOrderFlag_ = flag; }

  // 3 quadrupole and sextupole, 1 quadrupole, 2 sextupole, 0 neither (type 2); -1 other types.
  int MultipoleContent() const;
  static int MultipoleContentOf(double effectiveLength, double quadField, double quadAperture,
                                double sextField, double sextAperture);
  // Half-aperture (cm) of a multipole drift; 0 for types 0 and 1.
  double ApertureRadius() const;
  bool UpdateEffectiveLength();
  // Half of the length (m) by which a calculated multipole reaches into its neighbours.
  double HalfLengthExtension();
  // Erho (J/C) of the setting nucleus at this drift; the setting nucleus keeps
  // the charge Z - charge change.
  double ElectricRigidity();
  void RebuildMultipole();
  void RebuildElectricQuad();
  void BuildMultipoleMatrix(double effectiveLength, double quadField, double quadAperture, double sextField,
                            double sextAperture, double brho, int secondOrder);
  void BuildElectricQuadMatrix(double effectiveLength, double voltage, double aperture, double erho,
                               int secondOrder);

 private:
  // Keep-matrix mode: scales the fields (or voltage) with the rigidity.
  void ScaleKeptMatrix();
  // Quadrupole of strength k (1/m) over the length, focusing in x or y, into
  // the own matrix in cm and mrad; with chromatic second-order terms.
  void SetQuadrupoleMatrix(double k, double length, bool focusX, bool secondOrder);

  double effectiveLength_ = 0;
  double effectiveLengthCoefficient_ = 0.7;
  int effectiveLengthMode_ = kKeepLength;
  int adjustments_ = 0;
  double quadAperture_ = 5.0;
  double quadField_ = 0;
  double scratchQuadField_ = 0;
  double initialQuadField_ = 0;
  double sextAperture_ = 5.0;
  double sextField_ = 0;
  double voltage_ = 0;
  double correspondBrho_ = 0.001;
  double correspondErho_ = 0.01;
  int secondOrderFlag_ = 0;
  int type_ = kStandardDrift;
  int showLength_ = 0;
};

}  // namespace zefa
