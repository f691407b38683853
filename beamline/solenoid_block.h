#pragma once
// BLOCK_Sol ("Solenoid"): a field element whose optics come from one solenoid
// coil (o_solenoid). It rebuilds its matrix for the setting nucleus at every
// optics recalculation, evaluates the beam and the matrix at a chosen
// downstream block ("CalculateForBlock") for its entrance beam, and tunes its
// peak field so that a chosen beam size, beam centre or matrix element there
// becomes as small as possible ("TuningParameter").
//
// Units: lengths m, fields T, energies MeV/u, momenta MeV/c; beams and matrices
// in mm, mrad and percent.

#include <utility>

#include "beamline/beam.h"
#include "beamline/optical_block.h"
#include "beamline/solenoid_coil.h"

namespace zefa {

class Creglage;

// Tuning parameter of a solenoid: class 0 the beam sizes (0..5), 1 the beam
// centre (6..11), 2 the matrix elements (12 on), with the index in the class.
std::pair<int, int> SplitSolenoidTuningParameter(int parameter);

class BLOCK_Sol : public BLOCK_Optic, public o_solenoid, public ClassCalculateForBlock {
 public:
  BLOCK_Sol(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  // The coil system's total length when enabled or asked regardless, else 0.
  double GetLength(bool regardless = false) const override;
  // Stores the total length (the value given is not used) and the field-length
  // fraction coil length / total length.
  void SetLength(double length, bool keepMatrices = false) override;
  // With the flag only an E-block allowed to compute without a matrix file
  // rebuilds; the matrix for the setting nucleus after the previous block.
  bool RecomputeMatrices(int check) override;
  void SetLengthMode(int) override {}
  // Peak field for the smallest tuning quantity at the target block.
  void Tune(double momentum) override;
  // The coils as a tune leaves them are kept and put back whole; the matrices
  // follow with the next optics recalculation.
  std::unique_ptr<FieldSetting> TakeField() override;
  void PutField(const FieldSetting& setting) override;
  // Brho (Tm) of the setting nucleus here with charge Z - ChargeChange.
  double MainField() override;

  // The own matrix for the ion (charge state of the block's stage) at the energy.
  void MatrixFor(const Creglage& ion, double energy);
  // Matrix from the solenoid entrance (or from the line start with
  // useGlobalMatrix) to the target block, and the entrance beams carried there;
  // coordinate 4 becomes the radius, 5 the angular radius.
  void EvaluateAt(Creglage& ion, double energy, BLOCK* target, bool updateGeometry);
  // Fills the entrance beams from the transmission of the setting nucleus (true)
  // or, when that leaves no distribution, from a fragment trace (false).
  bool BeamAtEntrance(double& energy, double& energySpread, double& momentum, double& momentumSpread);

  BEAM& EntranceSizes() { return entranceSizes_; }
  BEAM& EntranceCentre() { return entranceCentre_; }
  const BEAM& TargetSizes() const { return targetSizes_; }
  const BEAM& TargetCentre() const { return targetCentre_; }
  const OPTICAL_MATRIX& MatrixToTarget() const { return toTarget_; }

  int direction = 1;
  int useSoftCorrections = 1;
  int useGlobalMatrix = 1;
  int tuningParameter = 0;
  int driftMode = 0;  // 0 without drift (modern), 1 with drift (classic)

 private:
  // |tuning quantity| after evaluating the setting nucleus at the peak field.
  double TuningValue(double field, double energy, BLOCK* target);

  BEAM entranceSizes_;
  BEAM entranceCentre_;
  BEAM targetSizes_;
  BEAM targetCentre_;
  OPTICAL_MATRIX toTarget_;
};

}  // namespace zefa
