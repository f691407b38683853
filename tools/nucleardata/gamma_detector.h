#pragma once
// The gamma detector that registers the isomeric gamma rays of fragments
// stopped at the end of the separator: its geometry, its energy-dependent
// efficiency curve and the acquisition window. Energies in keV, efficiencies
// in percent, times in microseconds.

namespace zefa {

struct s_GammaDetector {
  int UseGeom = 0;    // the geometric efficiency is a factor of the total
  int UseEnergy = 1;  // the energy-dependent efficiency is a factor of the total
  // a..e of eff(x) = a exp(-b ln(x - c + d exp(-e x))), a fraction.
  double coef[5] = {1.39905, 0.69523, -5.9211988, 1.0, 0.269};
  double area = 38.81;     // cm2
  double distance = 20.4;  // cm
  double geom_eff = 1.0;   // percent of the full sphere
  int mode = 2;            // derived from the other two: 0 area, 1 distance, 2 geom_eff
  double threshold = 100.0;  // keV
  double start = 0.0;        // delay of the acquisition after the fragment arrives
  double gate = 20.0;        // length of the acquisition gate
  int useTOFforZQ0 = 0;      // stored with the settings only
  double EnergyCell = 1330.0;     // keV: where the settings dialog shows the total efficiency
  double GammaPerFragment = 1.0;  // gammas per implanted fragment of the reference line

  // Clamps area and distance to at least 1e-10 and geom_eff to 1e-10..50,
  // derives the quantity the mode names from the other two and returns it
  // (geom_eff for a mode outside 0..2, which changes nothing).
  double SolveGeometry();
  // Mode 2: SolveGeometry; modes 0 and 1: geom_eff as stored.
  double GeometricEfficiency();
  // The intrinsic efficiency (percent); 0 below the threshold.
  double EnergyEfficiency(double energy) const;
  // 100 times the geometric and energy fractions that are switched on.
  double Efficiency(double energy);
};

// The program's gamma-detection settings.
inline s_GammaDetector gGammaDetection;

}  // namespace zefa
