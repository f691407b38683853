#pragma once
// The gamma detector that registers the isomeric gamma rays of fragments
// stopped at the end of the separator: its geometry, its energy-dependent
// efficiency curve and the acquisition window ("GammaDetector" of the options
// file). Energies in keV, efficiencies in percent, times in microseconds.

#include <array>

namespace zefa {

struct s_GammaDetector {
  int useGeometry = 0;        // "UseGeom": the geometric efficiency is a factor of the total
  int useEnergy = 1;          // "UseEnergy": the energy-dependent efficiency is a factor of the total
  // "coef0".."coef4": a..e of eff(x) = a exp(-b ln(x - c + d exp(-e x))), a fraction.
  std::array<double, 5> efficiencyCoefficients = {1.39905, 0.69523, -5.9211988, 1.0, 0.269};
  double area = 38.81;        // "area", cm2
  double distance = 20.4;     // "distance", cm
  double geometricEfficiency = 1.0;  // "geom_eff", % of the full sphere
  int geometricMode = 2;      // "mode": derived from the other two: 0 area, 1 distance, 2 efficiency
  double threshold = 100.0;   // "threshold", keV
  double start = 0.0;         // "start": acquisition delay after the fragment arrives
  double gate = 20.0;         // "gate": length of the acquisition gate
  int useTofForZQ0 = 0;       // "useTOFforZQ0", stored with the settings only
  double energyCell = 1330.0; // "EnergyCell", keV: where the settings dialog shows the total efficiency
  double gammasPerFragment = 1.0;  // "GammaPerFragment": of the spectrum's reference line

  // Clamps area and distance to at least 1e-10 and the geometric efficiency
  // to 1e-10..50, derives the quantity of the mode from the other two and
  // returns it (the geometric efficiency for a mode outside 0..2, which
  // changes nothing else).
  double SolveGeometry();
  // Mode 2: SolveGeometry; modes 0 and 1: the efficiency as stored.
  double GeometricEfficiency();
  // The intrinsic efficiency (percent); 0 below the threshold.
  double EnergyEfficiency(double energy) const;
  // 100 times the geometric and energy fractions that are switched on.
  double Efficiency(double energy);
};

inline s_GammaDetector gGammaDetection;

}  // namespace zefa
