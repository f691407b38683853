#pragma once
// The texts of the energy-loss and charge-state methods as the options and
// the comparison plots name them.

#include <array>

namespace zefa {

// Stopping-power methods 0..3 of the option, then the electronic and nuclear
// parts of method 1.
inline constexpr std::array<const char*, 6> kStoppingMethodTexts = {
    "0 - Hubert et al. range tables (helium based)",
    "1 - Ziegler et al. stopping powers (hydrogen based, low energy)",
    "2 - ATIMA 1.2  LS-theory (recommended for high energy)",
    "3 - ATIMA 1.2  without LS-correction",
    "4 - Ziegler et al. electronic stopping",
    "5 - Ziegler et al. nuclear stopping",
};

// Angular-straggling methods 0..2 of the option.
inline constexpr std::array<const char*, 3> kAngularStragglingMethodTexts = {
    "0 - Anne's formula (default)",
    "1 - Moliere theory (ATIMA 1.2)",
    "2 - Particle Data Group formula",
};

// Charge-state models 0..5 of the option.
inline constexpr std::array<const char*, 6> gChargeMethodLabels = {"0-Winger",    "1-Leon",      "2-Shima",
                                                                   "3-GLOBAL+W", "4-GLOBAL+L", "5-Schiwietz"};

}  // namespace zefa
