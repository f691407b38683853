#pragma once
// The program-wide options record. One instance, reached through gOptions, is
// created at start-up and lives until teardown.

#include <vector>

namespace zefa {

struct ProgramOptions {
  int MainMechanism = 0;       // main production mechanism id 0..11
  int ChargeStateMode = 0;     // 1: every combination of charge states after the charge-changing blocks
  int PlotChargeStates = 1;    // plots separate the charge states
  int PlotReaction = 1;        // plots separate the production mechanisms
  int Sound = 0;               // sounds are played
  int IonizationEnergy = 1;    // electron binding energies enter the ion masses
  // Per charge-state stage of the line: the default number of electrons removed (Z - Q).
  std::vector<int> ChargeStateElectrons;
  // ... (after ConvolutionShift)
  int BarrierShape = 1;        // [Fusion] "BarrierShape": 0 classical, 1 quantum-mechanical
  double HOmega = 3.0;         // [Fusion] "H_omega": barrier curvature h-bar omega (MeV)
  int PCN = 0;                 // [Fusion] "P_CN": compound-nucleus formation probability used
  // ... (after VanishMode)
  int Potential = 1;           // [Fusion] "Potential": nuclear potential, 0 Bass, 1 Woods-Saxon
  double WSV0 = 105.0;         // [Fusion] "WS_V0": Woods-Saxon depth (MeV)
  double WSR0 = 1.12;          // [Fusion] "WS_R0": Woods-Saxon radius parameter (fm)
  double WSa = 0.75;           // [Fusion] "WS_a": Woods-Saxon diffuseness (fm)
  // ... (after FissionBarrierFactor)
  int CrossSectionMethod = 2;  // [Mechanism] "CrossSection": fragmentation cross-section formula
  // ... (after FisF)
  double FisBeta1 = 0.625;     // [Fission] "FisBeta1": deformation of the first (lighter) fragment
  double FisBeta2 = 0.625;     // [Fission] "FisBeta2": deformation of the second fragment
  double FisTKEd = 2.0;        // [Fission] "FisTKE_d": tip distance of the kinetic energy (fm)

  int ChargeStateStageCount() const { return static_cast<int>(ChargeStateElectrons.size()); }
};

extern ProgramOptions* gOptions;

}  // namespace zefa
