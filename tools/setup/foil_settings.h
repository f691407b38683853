#pragma once
// Settings of the stripper-foil lifetime utility: one program-wide record that keeps
// its values between openings of the lifetime dialog.

namespace zefa {

enum FoilFluxStructure : int {
  kFoilStationaryBeam = 0,
  kFoilPulsedBeam = 1,
  kFoilRotatingTarget = 2,
  kFoilPulsedRotatingTarget = 3,
};

enum FoilSpotShape : int { kFoilGaussianSpot = 0, kFoilUniformEllipse = 1, kFoilUniformRectangle = 2 };

struct FoilSettings {
  int FluxStructure = kFoilStationaryBeam;
  double PulseDuration = 0.01;          // s
  double RepetitionFrequency = 5;       // Hz
  double RotationTargetRadius = 20;     // cm
  double RotationTargetFrequency = 5;   // Hz
  int SpotShape = kFoilGaussianSpot;
  double procent = 90;                  // % of a Gaussian beam inside the reported area
  int HeatCapacityMode = 0;             // 0 carbon c(T), 1 CapacityConstant
  int UseK1Function = 1;                // 1: k1 = foil_k10 exp(foil_k11 Z)
  double epsilon = 0.8;                 // emissivity, 0..1
  double DisplacementEnergy = 25;       // eV
  double foil_k1 = 50;
  double foil_k2 = 870;                 // K
  double foil_k10 = 50;
  double foil_k11 = -0.07;
  double CapacityConstant = 0.502;      // J/g/K
  double InitialTemperature = 293;      // K
  int SimulationSize = 1;               // 0..4: 1e3 .. 1e7 steps
  double alpha1 = 8.12e10;              // g K^(1/2)/s/cm2, pulsed beam
  double alpha2 = 7.83e10;              // cm K^(1/2)/s, stationary beam
  double ZEFAcoef = 1.7;                // 0.1..10

  bool operator==(const FoilSettings&) const = default;
};

inline FoilSettings gFoilSettings;

// Last interaction area typed in the flux-distribution dialog (cm2).
inline double gInteractionArea = 1.0;

}  // namespace zefa
