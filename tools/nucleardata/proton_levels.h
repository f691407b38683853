#pragma once
// The single-particle levels of the proton-radioactivity calculator.

#include "foundation/shell_levels.h"

namespace zefa {

// Made at start-up, freed at exit.
inline Shell* gProtonLevels = nullptr;

}  // namespace zefa
