#pragma once
// The optical and active block kinds as far as the line, the factory and the
// optics recalculation need them: their categories, plane defaults and the
// settings the line reads. The standard drift builds its matrix and shares its
// length with neighbouring multipoles; the rotation builds its rotation matrix.

#include <array>

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "foundation/compound.h"

namespace zefa {

// Magnetic dipole ("Dipole") and the base of the gas-filled separator, the
// compensating dipole and the electrostatic dipole.
class BLOCK_D : public BLOCK_Optic {
 public:
  BLOCK_D(const char* label, BLOCK* after, int kind = kDipoleBlock) : BLOCK_Optic(kind, label, after) {}
};

class BLOCK_Wien : public BLOCK_Optic {
 public:
  BLOCK_Wien(const char* label, BLOCK* after) : BLOCK_Optic(kWienBlock, label, after) {}
};

// Drift types ("Mode").
enum DriftType : int { kBeamlineDrift = 0, kStandardDrift = 1, kMagneticMultipole = 2, kElectricQuadrupole = 3 };
// Effective-length modes ("Leff_mode").
enum EffectiveLengthMode : int { kKeepLength = 0, kManualLength = 1, kCalculatedLength = 2, kFileLength = 3 };

class BLOCK_Drift : public BLOCK_Optic {
 public:
  BLOCK_Drift(const char* label, BLOCK* after);

  // Standard drift: unit matrix with (x|a) = (y|b) = Leff, m = mm/mrad.
  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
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
  int AdjustmentCount() const { return adjustments_; }
  // Quadrupole and sextupole half-apertures (cm) and pole-tip fields (kG).
  void SetQuadrupole(double halfApertureCm, double fieldKG) {
    quadAperture_ = halfApertureCm;
    quadField_ = fieldKG;
  }
  void SetSextupole(double halfApertureCm, double fieldKG) {
    sextAperture_ = halfApertureCm;
    sextField_ = fieldKG;
  }

  // 3 quadrupole and sextupole, 1 quadrupole, 2 sextupole, 0 neither (type 2); -1 other types.
  int MultipoleContent() const;
  static int MultipoleContentOf(double effectiveLength, double quadField, double quadAperture,
                                double sextField, double sextAperture);
  // Half-aperture (cm) of a multipole drift; 0 for types 0 and 1.
  double ApertureRadius() const;
  bool UpdateEffectiveLength();
  // Half of the length (m) by which a calculated multipole reaches into its neighbours.
  double HalfLengthExtension();

 private:
  double effectiveLength_ = 0;
  double effectiveLengthCoefficient_ = 0.7;
  int effectiveLengthMode_ = kKeepLength;
  int adjustments_ = 0;
  double quadAperture_ = 5.0;
  double quadField_ = 0;
  double sextAperture_ = 5.0;
  double sextField_ = 0;
  int type_ = kStandardDrift;
  int showLength_ = 0;
};

class BLOCK_Rotate : public BLOCK_Optic {
 public:
  BLOCK_Rotate(const char* label, BLOCK* after);
  // With the check flag nothing; otherwise the own matrix is the rotation.
  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
  double GetAngle() const { return angle_; }
  void SetAngle(double degrees);

 private:
  double angle_ = 0;
};

class BLOCK_Shift : public BLOCK_Optic {
 public:
  BLOCK_Shift(const char* label, BLOCK* after);
  void SetLengthMode(int) override {}
};

class BLOCK_Fit : public BLOCK_Optic {
 public:
  BLOCK_Fit(const char* label, BLOCK* after);
  void SetLengthMode(int) override {}
};

class BLOCK_ED : public BLOCK_D {
 public:
  BLOCK_ED(const char* label, BLOCK* after) : BLOCK_D(label, after, kElecDipBlock) {}
};

// Gas-filled separator: a dipole whose gas (helium at first) is its own Compound.
class BLOCK_GFS : public BLOCK_D, public Compound {
 public:
  BLOCK_GFS(const char* label, BLOCK* after);
  bool IsGasFilled() const { return gasFilled_; }
  void SetGasFilled(bool on) { gasFilled_ = on; }
  // The gas when it is on or when forced, else null.
  Compound* GasMaterial(bool force);
  // "OptionSetMean": the field follows the mean charge in the gas.
  bool UsesMeanCharge() const { return meanChargeTuning_; }
  void SetMeanChargeTuning(bool on) { meanChargeTuning_ = on; }

 private:
  bool gasFilled_ = true;
  bool meanChargeTuning_ = false;
};

class BLOCK_D6 : public BLOCK_D, public ClassCalculateForBlock {
 public:
  BLOCK_D6(const char* label, BLOCK* after)
      : BLOCK_D(label, after, kCompDipBlock), ClassCalculateForBlock(this) {}
};

class BLOCK_Kicker : public BLOCK_Optic, public ClassCalculateForBlock {
 public:
  BLOCK_Kicker(const char* label, BLOCK* after)
      : BLOCK_Optic(kRFseparBlock, label, after), ClassCalculateForBlock(this) {}
};

class BLOCK_Buncher : public BLOCK_Optic {
 public:
  BLOCK_Buncher(const char* label, BLOCK* after);
};

class BLOCK_Sol : public BLOCK_Optic, public ClassCalculateForBlock {
 public:
  BLOCK_Sol(const char* label, BLOCK* after);
};

// Delay block: survival ("Time"), regular efficiency ("Eff") and rate efficiency
// ("Rate") multiply its transmission.
enum DelayTable : int { kSurvivalTable = 0, kRegularEfficiencyTable = 1, kRateEfficiencyTable = 2 };

class BLOCK_Delay : public BLOCK_Optic {
 public:
  BLOCK_Delay(const char* label, BLOCK* after);
  // The base product times the three factors, written at +5, +6, +7.
  double Transmission(double* row) override;
  void SetFullTransmission() override;

  bool IsAvailable(int table) const { return available_[table]; }
  void SetAvailable(int table, bool available) { available_[table] = available; }
  double Factor(int table) const { return factors_[table]; }
  void SetFactor(int table, double factor) { factors_[table] = factor; }

 private:
  std::array<bool, 3> available_{};
  std::array<double, 3> factors_{1, 1, 1};
};

}  // namespace zefa
