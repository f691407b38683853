#pragma once
// Whether a file is a separator settings printout, decided before anything of
// it is used: plain text, the beam line among its first lines naming a
// nucleus, and every value read within the range of a real setting.

#include <string>

#include "tools/setup/separator_printout.h"

namespace zefa {

// Ranges of the values of a real setting.
inline constexpr int kPrintoutHeaderLines = 6;
inline constexpr int kPrintoutLargestMassNumber = 300;
inline constexpr double kPrintoutLargestEnergy = 5000;     // MeV/u
inline constexpr double kPrintoutLargestRf = 1000;         // MHz
inline constexpr double kPrintoutLargestRigidity = 30;     // Tm
inline constexpr double kPrintoutLargestLayer = 1e5;       // mg/cm2
inline constexpr double kPrintoutLargestSlitEdge = 1000;   // mm

// Why the text is no settings printout (a number that is not finite included);
// empty when it is one.
std::string PrintoutTextFault(const std::string& text);
// Why the values read from a printout (without its multipoles) cannot be a
// real setting; empty when they can.
std::string PrintoutRangeFault(const SeparatorPrintout& printout);

}  // namespace zefa
