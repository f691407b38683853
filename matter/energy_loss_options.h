#pragma once
// The energy-loss settings as the functions of matter/ read them: the program options record, or its
// defaults while no record exists. A method argument of -1 stands for the option's value.

#include "settings/program_options.h"

namespace zefa {

inline constexpr int kMethodFromOptions = -1;

inline const ProgramOptions& EnergyLossOptions() {
  static const ProgramOptions defaults;
  return gOptions ? *gOptions : defaults;
}

// method, or the option's value when method is -1.
inline int MethodOrOption(int method, int option) {
  return method == kMethodFromOptions ? option : method;
}

}  // namespace zefa
