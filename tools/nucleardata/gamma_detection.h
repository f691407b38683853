#pragma once
// Settings of the gamma detection of isomers ("GammaDetector" of the options file).

#include <array>

namespace zefa {

struct s_GammaDetector {
  int useGeometry = 0;        // "UseGeom"
  int useEnergy = 1;          // "UseEnergy"
  std::array<double, 5> efficiencyCoefficients = {1.39905, 0.69523, -5.921988, 1.0, 0.269};  // "coef0".."coef4"
  double area = 38.81;        // "area", cm2
  double distance = 20.4;     // "distance", cm
  double geometricEfficiency = 1.0;  // "geom_eff", %
  int geometricMode = 2;      // "mode": which of area, distance and efficiency is derived
  double threshold = 100.0;   // "threshold", keV
  double start = 0.0;         // "start": acquisition delay, microseconds
  double gate = 10.0;         // "gate", microseconds
  int useTofForZQ0 = 0;       // "useTOFforZQ0"
  double energyCell = 1330.0; // "EnergyCell", keV
  double gammasPerFragment = 0.01;  // "GammaPerFragment"
};

inline s_GammaDetector gGammaDetection;

}  // namespace zefa
