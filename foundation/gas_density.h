#pragma once
// Density of an ideal gas from its molar mass, temperature and pressure.

namespace zefa {

// Gas constant in L Torr / (mol K).
inline constexpr double kGasConstantTorr = 62.36;
// Temperatures below this (K) are taken as it.
inline constexpr double kLowestGasTemperature = 0.1;
// A molar mass below this (g/mol) names no gas.
inline constexpr double kLowestMolarMass = 1.0;

struct GasDensities {
  bool valid = false;
  double atPressure = 0;  // g/cm3
  double at760Torr = 0;   // g/cm3
};

// Invalid for a molar mass below 1 g/mol.
GasDensities IdealGasDensities(double gramsPerMole, double kelvin, double torr);

}  // namespace zefa
