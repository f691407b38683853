#pragma once
// Detector calibration of the MSP-144 utility ("MSP144" of the options file;
// the detector material is gMsp144Material).

namespace zefa {

struct Msp144Settings {
  double detA = 0.19;    // "det_a": length of the calibrated range, m
  double detB = 2.23;    // "det_b"
  double detX1 = 100.0;  // "det_x1"
  double detX2 = 1000.0; // "det_x2"
  double detXm = 2.4;    // "det_xm"
};

inline Msp144Settings gMsp144Settings;

}  // namespace zefa
