#pragma once
// The Monte Carlo dialog's choices that outlive it and are kept in the
// experiment document: the axis parameters, the velocity and ion-parameter
// selections of each axis and the isotope source.

#include <algorithm>

namespace zefa {

struct MCAxisPair {
  int x;
  int y;
};

inline constexpr int kMCAxisChoiceCount = 20;     // radio buttons of each axis
inline constexpr int kMCVelocityChoiceCount = 5;  // "Velocity" list
inline constexpr int kMCIonParameterChoiceCount = 9;  // "Ion parameters (M,Z,q...)" list
inline constexpr int kMCIsotopeSourceCount = 4;

inline MCAxisPair gMCAxisChoice{0, 2};
inline MCAxisPair gMCVelocityChoice{1, 0};
inline MCAxisPair gMCIonParameterChoice{1, 5};
inline int gMCIsotopeSource = 0;

// The isotope source the Monte Carlo dialog opens with: the last one chosen.
inline int StartingIsotopeSource() { return std::clamp(gMCIsotopeSource, 0, kMCIsotopeSourceCount - 1); }

}  // namespace zefa
