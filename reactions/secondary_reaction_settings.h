#pragma once
// Settings of secondary reactions in the target: the switch, the point count
// and the filters that choose which nuclei of the two kinds are followed.

#include <array>

namespace zefa {

struct SecondaryReactionFilter {
  std::array<int, 3> filterUse;  // filter choice of procedures 0..2
  int ellipse;                   // diagonal count
  int nDeltaTop;
  int zDeltaTop;
  int nDeltaBot;
  int zDeltaBot;
};

// The values both filters hold before the options file is read.
inline constexpr SecondaryReactionFilter kBuiltInSecondaryReactionFilter = {{0, 0, 0}, 4, 5, 5, 5, 5};

inline SecondaryReactionFilter gFragmentationSRFilter = kBuiltInSecondaryReactionFilter;  // "frag_..."
inline SecondaryReactionFilter gFissionSRFilter = kBuiltInSecondaryReactionFilter;        // "fiss_..."

inline int gUseSecondaryReactions = 0;     // "SecondaryReactions"
inline int gSecondaryReactionPoints = 16;  // "NPsecondary_reactions"

}  // namespace zefa
