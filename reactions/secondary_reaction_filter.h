#pragma once
// SecondaryReactionFilter: which intermediate nuclei the secondary-reaction
// calculation follows, by their place on the chart relative to two reference
// nuclei (upper and lower). Two program-wide instances: gFragmentFilter for
// fragmentation-like and gFissionFilter for fission-like reactions.

#include <cstdint>

namespace zefa {

class SecondaryReactionFilter {
 public:
  enum Mode : int32_t { kNone = 0, kBox = 1, kLine = 2, kBoxOrLine = 3 };
  static constexpr int kStages = 3;

  SecondaryReactionFilter() { SetDefaults(); }

  // Modes 0, 0, 0, band half-width 4, every box half-width 5.
  void SetDefaults();
  void CopyFrom(const SecondaryReactionFilter& other) { *this = other; }
  // 1 when all eight values are equal, else -(k + 1) for the first differing field k.
  int Compare(const SecondaryReactionFilter& other) const;

  // The candidate (Z, N) against the upper and lower reference nuclei at a stage
  // (limited to 0..2).
  bool Passes(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot, int stage) const;
  // Within either box, borders included.
  bool InBox(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot) const;
  // Strictly within `ellipse` nucleons of the line through the two reference nuclei.
  bool NearLine(int Z, int N, int Ztop, int Ntop, int Zbot, int Nbot) const;

  int32_t FilterUse[kStages];
  int32_t ellipse;
  int32_t NdeltaTop;
  int32_t ZdeltaTop;
  int32_t NdeltaBot;
  int32_t ZdeltaBot;
};

inline SecondaryReactionFilter gFragmentFilter;
inline SecondaryReactionFilter gFissionFilter;

}  // namespace zefa
