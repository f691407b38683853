#pragma once
// Matter blocks: a layer of material in the line. Each is a BLOCK that also is a
// Compound (its own material) and adds the factors that matter contributes to the
// transmission: unreacted, charge-state ratio and unstopped. The target also
// keeps the fragment's phase space, the reaction kinematics, extra per-plane
// records and Monte Carlo statistics; material blocks keep detector calibrations.

#include <array>
#include <memory>
#include <optional>

#include "beamline/block.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "numerics/phase_space_set.h"
#include "beamline/kinematics_matrix.h"
#include "settings/calibration.h"

namespace zefa {

class BLOCK_Compound : public BLOCK, public Compound {
 public:
  BLOCK_Compound(int kind, const char* label, int materialZ, BLOCK* after);
  BLOCK_Compound(const BLOCK_Compound& other);

  // Planes x unreacted x charge ratio x unstopped; the factors at +5, +6, +7.
  double Transmission(double* row) override;
  void SetFullTransmission() override;
  // Effective mass thickness of the material, mg/cm2 along the tilted path.
  virtual double Thickness() { return MaterialThickness(); }
  double MaterialThickness() const { return GetEffectiveMassThickness(); }
  // Thickness (mg/cm2) at the transverse point (x, y) in mm: uniform here.
  virtual double ThicknessAt(double /*x*/, double /*y*/) { return MaterialThickness(); }
  Compound& Material() { return *this; }

  int GetUseForQStates() const { return useForQStates_; }
  void SetUseForQStates(int value) { useForQStates_ = value > 0 ? 1 : 0; }

  double unreactedFactor = 1.0;
  double chargeRatioFactor = 1.0;
  double unstoppedFactor = 1.0;

 private:
  int useForQStates_ = 1;
};

// Whether the block is a matter block whose material has a positive thickness.
bool HoldsMatter(const BLOCK& block);

// Target atoms per millibarn of the block's material; 0 without a block.
// The target nucleus of the setting: component 0 of the target block's material;
// none without a target block.
std::optional<Celement> TargetNucleus();

inline double AtomsPerMillibarn(BLOCK_Compound* matter) { return matter ? matter->Material().AtomsPerMillibarn() : 0; }

class BLOCK_Compound_CS : public BLOCK_Compound {
 public:
  using BLOCK_Compound::BLOCK_Compound;

  bool IsProductionTarget() const { return productionTarget_; }
  void SetProductionTarget(bool on) { productionTarget_ = on; }

  // Multiplies the material's target atoms per millibarn.
  double reactionRateFactor = 1.0;

 private:
  bool productionTarget_ = false;
};

class BLOCK_Cible : public BLOCK_Compound_CS {
 public:
  static constexpr int kGateCount = 4;

  BLOCK_Cible(const char* label, int materialZ, BLOCK* after);
  BLOCK* Clone() const override;

  // The matter product times the secondary-reactions coefficient, written at +8.
  double Transmission(double* row) override;
  // Also resets the block and sets the coefficient to 1.
  void SetFullTransmission() override;
  // Recreates the plane records, the momentum distributions and both phase-space
  // sets; a kinematics record that holds points takes the default point count.
  void Reset() override;
  // The current phase-space set copied into the saved one.
  void SaveFragmentDistributions() { savedPhaseSpace_.Assign(phaseSpace_); }

  // Stores max(coefficient, 1e-99).
  void SetSecondaryReactions(double coefficient);
  double SecondaryReactions() const { return secondaryReactions_; }

  BLOCK_Cible_Component& TargetPlane(int plane) { return planes_[plane]; }
  TransmissionStatistics& GateStatistics(int gate) { return gateStatistics_[gate]; }
  // The fragment's phase space at the target: current and saved.
  distrFour& PhaseSpace() { return phaseSpace_; }
  distrFour& SavedPhaseSpace() { return savedPhaseSpace_; }
  MatrixKinem& Kinematics() { return kinematics_; }

 private:
  std::array<BLOCK_Cible_Component, 2> planes_;
  distrFour phaseSpace_;
  distrFour savedPhaseSpace_;
  MatrixKinem kinematics_;
  std::array<TransmissionStatistics, kGateCount> gateStatistics_;
  double secondaryReactions_ = 1.0;
};

class BLOCK_Stripper : public BLOCK_Compound_CS {
 public:
  BLOCK_Stripper(const char* label, int materialZ, BLOCK* after);
  BLOCK* Clone() const override;
};

// Material or detector: four calibrations (time of flight "ns", energy loss
// "MeV", X "mm", Y "mm").
class BLOCK_M : public BLOCK_Compound_CS {
 public:
  enum CalibrationIndex : int { kTofCalibration = 0, kEnergyLossCalibration, kXCalibration, kYCalibration };

  BLOCK_M(int kind, const char* label, int materialZ, BLOCK* after);
  BLOCK* Clone() const override;
  Calibration& GetCalibration(int index) { return calibrations_[index]; }

 private:
  std::array<Calibration, 4> calibrations_{Calibration("ns"), Calibration("MeV"), Calibration("mm"),
                                           Calibration("mm")};
};

// Faraday cup: tungsten 1e10 micron thick, which stops every ion.
class BLOCK_FC : public BLOCK_M {
 public:
  BLOCK_FC(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
};

}  // namespace zefa
