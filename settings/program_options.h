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
  int EnergyLoss = 2;          // energy-loss (stopping) model
  int AngularStraggling = 0;   // angular straggling model
  int EnergyStraggling = 1;    // energy straggling on
  int EnerStragMethod = 1;     // energy straggling method
  int EnerStragShape = 1;      // energy straggling shape
  // Per charge-state stage of the line: the default number of electrons removed (Z - Q).
  std::vector<int> ChargeStateElectrons;

  int ChargeStateStageCount() const { return static_cast<int>(ChargeStateElectrons.size()); }
};

extern ProgramOptions* gOptions;

}  // namespace zefa
