#include "beamline/block_kinds.h"

#include <algorithm>

namespace zefa {

BLOCK_Drift::BLOCK_Drift(const char* label, BLOCK* after) : BLOCK_Optic(kDriftBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
  BLOCK_Optic::SetLengthMode(kElementMethod);
  SetCalculateAuto(1);
  SetRemotePermission(1);
}

bool BLOCK_Drift::RecomputeMatrices(int) {
  if (type_ != kStandardDrift || !MatrixFileName().empty()) return false;
  ClearMatrices();
  SetUnits(kUnitMm);
  OwnMatrix().SetIdentity();
  UpdateEffectiveLength();
  // Leff in m is the drift's (x|a) in mm/mrad.
  OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = effectiveLength_;
  return true;
}

void BLOCK_Drift::SetLength(double length, bool keepMatrices) {
  BLOCK::SetLength(length, keepMatrices);
  if (!keepMatrices) RecomputeMatrices(0);
}

void BLOCK_Drift::SetDriftType(int type) {
  type_ = type;
  BLOCK_Optic::SetLengthMode(type == kBeamlineDrift ? kSectionMethod : kElementMethod);
  if (type == kStandardDrift) SetRemotePermission(1);
  RecomputeMatrices(0);
}

void BLOCK_Drift::SetShowLength(int selector) { showLength_ = std::clamp(selector, 0, 3); }

int BLOCK_Drift::MultipoleContentOf(double effectiveLength, double quadField, double quadAperture,
                                    double sextField, double sextAperture) {
  const bool quadrupole = effectiveLength > 0 && quadAperture > 0 && quadField != 0;
  const bool sextupole = effectiveLength > 0 && sextAperture > 0 && sextField != 0;
  return (quadrupole ? 1 : 0) + (sextupole ? 2 : 0);
}

int BLOCK_Drift::MultipoleContent() const {
  if (type_ != kMagneticMultipole) return -1;
  return MultipoleContentOf(effectiveLength_, quadField_, quadAperture_, sextField_, sextAperture_);
}

double BLOCK_Drift::ApertureRadius() const {
  if (type_ != kMagneticMultipole && type_ != kElectricQuadrupole) return 0;
  return MultipoleContent() == 2 ? sextAperture_ : quadAperture_;
}

bool BLOCK_Drift::UpdateEffectiveLength() {
  const double length = GetLength();
  adjustments_ = 0;
  switch (type_) {
    case kBeamlineDrift:
      effectiveLength_ = length;
      return false;
    case kStandardDrift:
      effectiveLength_ = length;
      for (BLOCK* neighbour : {PrevEnabled(), NextEnabled()}) {
        auto* drift = dynamic_cast<BLOCK_Drift*>(neighbour);
        if (!drift) continue;
        const double extension = drift->HalfLengthExtension();
        effectiveLength_ -= extension;
        if (extension != 0) ++adjustments_;
      }
      return false;
    default: {
      double wanted = effectiveLength_;
      if (effectiveLengthMode_ == kKeepLength) wanted = length;
      if (effectiveLengthMode_ == kCalculatedLength) {
        wanted = length + effectiveLengthCoefficient_ * 0.01 * ApertureRadius();  // cm to m
        adjustments_ = 1;
      }
      const bool changed = wanted != effectiveLength_;
      effectiveLength_ = wanted;
      return changed;
    }
  }
}

double BLOCK_Drift::HalfLengthExtension() {
  if ((type_ != kMagneticMultipole && type_ != kElectricQuadrupole) ||
      effectiveLengthMode_ != kCalculatedLength)
    return 0;
  UpdateEffectiveLength();
  return (effectiveLength_ - GetLength()) * 0.5;
}

BLOCK_Rotate::BLOCK_Rotate(const char* label, BLOCK* after) : BLOCK_Optic(kRotateBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
  BLOCK_Optic::SetLengthMode(kElementMethod);
}

bool BLOCK_Rotate::RecomputeMatrices(int check) {
  if (check) return false;
  RotationMatrix(OwnMatrix(), angle_);
  return true;
}

void BLOCK_Rotate::SetAngle(double degrees) {
  angle_ = degrees;
  RecomputeMatrices(0);
}

BLOCK_Shift::BLOCK_Shift(const char* label, BLOCK* after) : BLOCK_Optic(kShiftBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
}

BLOCK_Fit::BLOCK_Fit(const char* label, BLOCK* after) : BLOCK_Optic(kFitBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
}

BLOCK_GFS::BLOCK_GFS(const char* label, BLOCK* after)
    : BLOCK_D(label, after, kGasFSBlock), Compound(2, 0, kMicron) {
  SetGas();
  UpdateDensity();
}

Compound* BLOCK_GFS::GasMaterial(bool force) { return gasFilled_ || force ? this : nullptr; }

BLOCK_Buncher::BLOCK_Buncher(const char* label, BLOCK* after) : BLOCK_Optic(kRFbuncherBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
}

BLOCK_Sol::BLOCK_Sol(const char* label, BLOCK* after)
    : BLOCK_Optic(kSolenoidBlock, label, after), ClassCalculateForBlock(this) {
  DisablePlanes(false);
}

BLOCK_Delay::BLOCK_Delay(const char* label, BLOCK* after) : BLOCK_Optic(kDelayBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
}

double BLOCK_Delay::Transmission(double* row) {
  double total = BLOCK::Transmission(row);
  for (double factor : factors_) total *= factor;
  if (row && FirstResultColumn() >= 0) {
    double* out = row + FirstResultColumn();
    out[0] = total;
    for (int i = 0; i < 3; ++i) out[5 + i] = factors_[i];
  }
  return total;
}

void BLOCK_Delay::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  factors_.fill(1.0);
}

}  // namespace zefa
