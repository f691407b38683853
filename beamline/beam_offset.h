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
};

inline BeamOffset gBeamOffset;

}  // namespace zefa
