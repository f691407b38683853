#pragma once
// The primary beam's offsets relative to the spectrometer axis ("ShiftX",
// "AngleX", "ShiftY", "AngleY"): positions in mm, angles in mrad.

namespace zefa {

struct BeamOffset {
  double shiftX = 0;
  double angleX = 0;
  double shiftY = 0;
  double angleY = 0;

  double Shift(int plane) const { return plane == 0 ? shiftX : shiftY; }
  double Angle(int plane) const { return plane == 0 ? angleX : angleY; }
  // In the order of the keys: 0 "ShiftX", 1 "AngleX", 2 "ShiftY", 3 "AngleY".
  double& operator[](int i) { return i == 0 ? shiftX : i == 1 ? angleX : i == 2 ? shiftY : angleY; }
};

inline BeamOffset gBeamOffset;

}  // namespace zefa
