#pragma once
// The program-wide evaporation settings of the options file (sections
// "Evaporation" and "EvapAuto") that the de-excitation cascade, the barrier and
// level-density models read, and the eleven channel switches.

#include <array>
#include <cstdint>

#include "settings/channel_flags.h"

namespace zefa {

struct EvaporationSettings {
  int NPevaporation = 32;                          // "NPevaporation": excitation-energy points
  int MethodSearchApf = 2;                         // "MethodSearchApf": prefragment search method
  int MethodExApf = 1;                             // "MethodExApf"
  std::int16_t CalculateAblation = 1;              // "Calculate ablation"
  std::int16_t CreateCsReferences = 0;             // "Create CS references file"
  std::int16_t CreatePdReferences = 0;             // "Create PD references file"
  std::int16_t FullCsFile = 0;                     // "Make a full version of CS file"
  std::int16_t StateDensityMode = 2;               // "State density mode"
  int TakeAccountUnstable = 1;                     // "TakeAccountUnstable"
  int Tunnelling = 1;                              // "Tunnelling"
  int AvoidUnboundCS = 1;                          // "AvoidUnboundCS"
  int ProtectedChannels = 1;                       // "ProtectedChannels"
  int Mode_manual = 0;         // "Mode_manual": 1 manual, 0 automatic (distance from the mass)
  double R_Evaporation = 5.7;  // "R_Evaporation": extra distance of the evaporation barrier, fm
  double Energy_in_T = 2.0;                        // "Energy_in_T"
  int EvaporationVelocity = 0;                     // "EvaporationVelocity"
  double DeltaOddEven = 12.0;                      // "DeltaOddEven"
  double DeltaOddEvenFission = 14.0;               // "DeltaOddEvenFission"
  // "tunneling_Auto_a0" .. "tunneling_Auto_a2": the automatic distance a0 + a1 A^(1/3) + a2 A^(2/3), fm
  std::array<double, 3> TunnelingAuto = {-0.61392, 0.44559, 0.12008};
  int Auto_A_Bound = 300;                          // "Auto_A_Bound"
  int Auto_A_Pairing = 1;                          // "Auto_A_Pairing"
};

// Per thread: the calling thread's are the user's; a worker of a parallel run
// starts from copies, which the runs that replace them for their duration change.
inline thread_local constinit EvaporationSettings gEvaporationSettings{};
inline thread_local constinit ChannelSwitches gEvaporationChannels = kDefaultChannelSwitches;

}  // namespace zefa
