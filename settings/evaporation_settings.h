#pragma once
// The program-wide evaporation settings of the options file (sections
// "Evaporation" and "EvapAuto") that the barrier and level-density models read.

#include <array>

namespace zefa {

struct EvaporationSettings {
  int Mode_manual = 0;         // "Mode_manual": 1 manual, 0 automatic (distance from the mass)
  double R_Evaporation = 5.7;  // "R_Evaporation": extra distance of the evaporation barrier, fm
  // "tunneling_Auto_a0" .. "tunneling_Auto_a2": the automatic distance a0 + a1 A^(1/3) + a2 A^(2/3), fm
  std::array<double, 3> TunnelingAuto = {-0.61392, 0.44559, 0.12008};
};

inline EvaporationSettings gEvaporationSettings;

}  // namespace zefa
