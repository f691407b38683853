#pragma once
// The field and the voltage across an electrode gap: in voltage mode the field
// follows the voltage, otherwise the voltage follows the field. The gap has its
// own unit (metres per gap unit) and a gap below kSmallestElectrodeGap, which
// no reader and no dialog takes, is replaced by a floor.
//
// Units: field kV/m, voltage kV.

#include <cmath>

#include "foundation/quantity_ranges.h"

namespace zefa {

class GapField {
 public:
  GapField(double metresPerGapUnit, double gapFloor, double gap, double voltage)
      : metresPerUnit_(metresPerGapUnit), floor_(gapFloor), gap_(gap), voltage_(voltage) {
    Field();
  }

  double Gap() {
    if (std::fabs(gap_) < kSmallestElectrodeGap) gap_ = floor_;
    return gap_;
  }
  double Field() {
    if (voltageMode_) field_ = voltage_ / (Gap() * metresPerUnit_);
    return field_;
  }
  double Voltage() {
    if (!voltageMode_) voltage_ = Gap() * metresPerUnit_ * field_;
    return voltage_;
  }
  // Ignored in voltage mode.
  void SetField(double kVPerM) {
    if (voltageMode_) return;
    field_ = kVPerM;
    Voltage();
  }
  // Only in voltage mode.
  void SetVoltage(double kV) {
    if (!voltageMode_) return;
    voltage_ = kV;
    Field();
  }
  void SetGap(double gap) {
    gap_ = gap;
    if (voltageMode_)
      Field();
    else
      Voltage();
  }
  void SetVoltageMode(int flag) { voltageMode_ = flag != 0; }
  bool IsVoltageMode() const { return voltageMode_; }

 private:
  double metresPerUnit_;
  double floor_;
  double gap_;
  double voltage_;
  double field_ = 0;
  bool voltageMode_ = true;
};

}  // namespace zefa
