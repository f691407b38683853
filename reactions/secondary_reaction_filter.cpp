/*
 * Judges nuclei by their distance from two reference nuclei, either in boxes around them or in a
 * band along the line joining them. Passes picks the test from the mode stored for the stage, and
 * Compare lets a result store find out whether its recorded filter still matches.
 */
#include "reactions/secondary_reaction_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zefa {

void SecondaryReactionFilter::SetDefaults() {
  std::fill(FilterUse, FilterUse + kStages, kNone);
  ellipse = 4;
  NdeltaTop = ZdeltaTop = NdeltaBot = ZdeltaBot = 5;
}

// The array order defines the result: a difference in ellipse alone is k = 3 and returns -4.
// Base_SR adds an offset to this code, so both arrays must keep the same order.
int SecondaryReactionFilter::Compare(const SecondaryReactionFilter& other) const {
  const std::array<int32_t, 8> mine = {FilterUse[0], FilterUse[1], FilterUse[2], ellipse,
                                       NdeltaTop,    ZdeltaTop,    NdeltaBot,    ZdeltaBot};
  const std::array<int32_t, 8> theirs = {other.FilterUse[0], other.FilterUse[1], other.FilterUse[2],
                                         other.ellipse,      other.NdeltaTop,    other.ZdeltaTop,
                                         other.NdeltaBot,    other.ZdeltaBot};
  for (int k = 0; k < 8; ++k)
    if (mine[k] != theirs[k]) return -(k + 1);
  return 1;
}

bool SecondaryReactionFilter::Passes(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot, int stage) const {
  switch (FilterUse[std::clamp(stage, 0, kStages - 1)]) {
    case kBox:
      return InBox(Z, N, Ztop, Ntop, Zbot, Nbot);
    case kLine:
      return NearLine(Z, N, Ztop, Ntop, Zbot, Nbot);
    case kBoxOrLine:
      return InBox(Z, N, Ztop, Ntop, Zbot, Nbot) || NearLine(Z, N, Ztop, Ntop, Zbot, Nbot);
    // Mode kNone and unknown values let the nucleus through.
    default:
      return true;
  }
}

bool SecondaryReactionFilter::InBox(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot) const {
  return (std::abs(Z - Zbot) <= ZdeltaBot && std::abs(N - Nbot) <= NdeltaBot) ||
         (std::abs(Z - Ztop) <= ZdeltaTop && std::abs(N - Ntop) <= NdeltaTop);
}

bool SecondaryReactionFilter::NearLine(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot) const {
  const double dZ = Ztop - Zbot;
  const double dN = Ntop - Nbot;
  double distance;
  // The distance is taken along the axis on which the references lie further apart. Top (Z 40, N
  // 50) and bottom (30, 45) give slope 2; at N = 47 the line is at Z = 34, so a nucleus with Z =
  // 36 is 2 away and passes an ellipse of 4.
  if (std::fabs(dZ) > std::fabs(dN)) {
    const double slope = dN != 0 ? dZ / dN : 0.0;
    distance = std::fabs(Z - (Ztop - slope * Ntop + slope * N));
  } else {
    const double slope = dZ != 0 ? dN / dZ : 0.0;
    distance = std::fabs(N - (Ntop - slope * Ztop + slope * Z));
  }
  return distance < ellipse;
}

}  // namespace zefa
