/*
 * Given one direction of a calibration, derives its inverse: slope 2 and offset 10 turn into slope
 * 0.5 and offset -5.
 */
#include "settings/calibration.h"

namespace zefa {

void Calibration::SetChannelInput(double A, double B) {
  Ach = A == 0 ? kSmallestCalibrationSlope : A;
  Bch = B;
  Av = 1 / Ach;
  Bv = 0 - Bch * Av;  // never -0
  inputMode = 1;
}

void Calibration::SetValueInput(double A, double B) {
  Av = A == 0 ? kSmallestCalibrationSlope : A;
  Bv = B;
  Ach = 1 / Av;
  Bch = 0 - Bv * Ach;
  inputMode = 0;
}

}  // namespace zefa
