#pragma once
// The program-wide evaporation settings of the options file (sections
// "Evaporation" and "EvapAuto") that the barrier, level-density and
// decay-width models read.

#include <array>
#include <cstdint>

namespace zefa {

// One switch per statistical-decay channel, in the order 1n, 2n, 1p, 2p, a,
// d, t, 3he, Fis, Brkup, Gamma ("1n" .. "Gamma" of section "Evaporation").
using EvaporationChannelSwitches = std::array<int16_t, 11>;
inline constexpr EvaporationChannelSwitches kDefaultEvaporationChannels = {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0};

struct EvaporationSettings {
  int NPevaporation = 32;      // "NPevaporation": points of the evaporation distributions
  int Mode_manual = 0;         // "Mode_manual": 1 manual, 0 automatic (distance from the mass)
  int Tunnelling = 1;          // "Tunnelling": evaporation Coulomb barrier with tunnelling distance
  double R_Evaporation = 5.7;  // "R_Evaporation": extra distance of the evaporation barrier, fm
  int16_t StateDensityMode = 2;  // "State density mode": 0 Fermi gas, 1 + pairing, 2 + shell
  double DeltaOddEvenEvap = 12.0;     // "DeltaOddEven": pairing constant of evaporation, MeV
  double DeltaOddEvenFission = 14.0;  // "DeltaOddEvenFission": pairing constant at the saddle, MeV
  double Energy_in_T = 2.0;    // "Energy_in_T": temperatures removed by ResidualThermalEnergy
  // "tunneling_Auto_a0" .. "tunneling_Auto_a2": the automatic distance a0 + a1 A^(1/3) + a2 A^(2/3), fm
  std::array<double, 3> TunnelingAuto = {-0.61392, 0.44559, 0.12008};
  int A_Pairing = 1;           // "Auto_A_Pairing": corrections above this mass number (automatic mode)
  EvaporationChannelSwitches Channels = kDefaultEvaporationChannels;
};

inline EvaporationSettings gEvaporationSettings;

}  // namespace zefa
