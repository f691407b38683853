#pragma once
// The program-wide settings of the excitation-energy methods and of the
// fusion-evaporation model, read as plain values by the settings texts. The
// de-excitation subsystem fills them from the options; until it does they
// hold zeros.

namespace zefa {

struct ExcitationSettings {
  // Method 0
  double gFactor = 0.0;
  double sigma = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;
  int friction = 0;  // 1 = on
  double frictionCoefficient1 = 0.0;
  double frictionCoefficient2 = 0.0;
  // Method 1
  double holeDepth = 0.0;  // MeV
  // Method 2
  double globalD1 = 0.0;
  double globalD2 = 0.0;
  // Method 3
  double meanTemperature = 0.0;  // MeV
  int limitTemperature = 0;
  // Intrinsic thermalization
  int thermalization = 0;
  double thermalizationCoefficient = 0.0;
  // Fusion-evaporation model
  int pointCount = 0;
  int ownChoices = 0;          // enables the two choices below
  int levelDensityChoice = 0;  // 0..3
  int tunnellingChoice = 0;    // 0..2
  double radiusCorrection = 0.0;  // dR, fm
  int geometricCorrection = 0;    // 1 = on
};

inline ExcitationSettings gExcitationSettings;

}  // namespace zefa
