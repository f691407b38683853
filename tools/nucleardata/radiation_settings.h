#pragma once
// Irradiation settings of the radiation residue calculator (the numerical
// settings are options of ProgramOptions).

namespace zefa {

struct RadiationIrradiation {
  double rate = 1e10;       // "IrrRate", atoms per second
  double time = 1.0;        // "IrrTime", s
  double decayTime = 100.0; // "DecayTime", s
};

inline RadiationIrradiation gRadiationIrradiation;

}  // namespace zefa
