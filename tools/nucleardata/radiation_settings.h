#pragma once
// Irradiation settings of the radiation residue calculator (the numerical
// settings are options of ProgramOptions), and what its settings dialog's OK
// stores of the run's tolerances and threshold.

#include "foundation/quantity_ranges.h"

namespace zefa {

inline constexpr QuantityRange kRadiationAbsErrRange{1e-20, 1000, true, true, ""};
inline constexpr QuantityRange kRadiationRelErrRange{1e-10, 0.1, true, true, ""};
inline constexpr QuantityRange kRadiationThresholdRange{1e-50, 1000, true, true, ""};

struct RadiationIrradiation {
  double rate = 1e10;       // "IrrRate", atoms per second
  double time = 1.0;        // "IrrTime", s
  double decayTime = 100.0; // "DecayTime", s
  int implantMode = 0;       // 0 one nucleus, 1 the implant list, 2 the nuclei stopped in a detector
  int detector = 1;          // position of the chosen detector in the detector list
};

inline RadiationIrradiation gRadiationIrradiation;

}  // namespace zefa
