#pragma once
// Program-wide settings of the de-excitation cascade ("Evaporation" and
// "EvapAuto" of the options file) and the eleven channel switches.

#include <cstdint>

#include "deexcitation/channel_flags.h"

namespace zefa {

struct EvaporationSettings {
  int pointCount = 32;                 // "NPevaporation"
  int methodSearchApf = 2;             // "MethodSearchApf": prefragment search method
  int methodExApf = 1;                 // "MethodExApf"
  std::int16_t calculateAblation = 1;  // "Calculate ablation"
  std::int16_t createCsReferences = 0; // "Create CS references file"
  std::int16_t createPdReferences = 0; // "Create PD references file"
  std::int16_t fullCsFile = 0;         // "Make a full version of CS file"
  std::int16_t stateDensityMode = 2;   // "State density mode"
  int takeAccountUnstable = 1;         // "TakeAccountUnstable"
  int tunnelling = 1;                  // "Tunnelling"
  int avoidUnboundCS = 1;              // "AvoidUnboundCS"
  int protectedChannels = 1;           // "ProtectedChannels"
  double radius = 5.7;                 // "R_Evaporation"
  int modeManual = 0;                  // "Mode_manual"
  double energyInT = 2.0;              // "Energy_in_T"
  int evaporationVelocity = 0;         // "EvaporationVelocity"
  double deltaOddEven = 12.0;          // "DeltaOddEven"
  double deltaOddEvenFission = 14.0;   // "DeltaOddEvenFission"
};

// The automatic mode ("EvapAuto").
struct EvapAutoSettings {
  double tunnellingA0 = -0.61392;  // "tunneling_Auto_a0"
  double tunnellingA1 = 0.44559;   // "tunneling_Auto_a1"
  double tunnellingA2 = 0.12008;   // "tunneling_Auto_a2"
  int boundA = 300;                // "Auto_A_Bound"
  int pairingA = 1;                // "Auto_A_Pairing"
};

inline EvaporationSettings gEvaporationSettings;
inline EvapAutoSettings gEvapAutoSettings;
inline ChannelSwitches gEvaporationChannels = kDefaultChannelSwitches;

}  // namespace zefa
