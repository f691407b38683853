#pragma once
// What the controls that edit the program settings offer: their list entries,
// radio buttons and the nucleus chooser's bounds. The settings file reads its
// rows within them (program_ini.h).

namespace zefa {

// The proton-emission dialog: the orbital lists (the shell model, then l = 0
// .. kHighestListedOrbital) and the emissions considered; the width codes of
// the decay calculators.
inline constexpr int kHighestListedOrbital = 6;
inline constexpr int kOrbitalChoiceCount = kHighestListedOrbital + 2;
inline constexpr int kProtonEmissionUseCount = 3;
inline constexpr int kWidthCodeCount = 2;

// A nucleus the nucleus chooser takes (the cluster of the cluster calculator):
// Z from 1 to kMostChosenZ, A from Z to kMostChosenA.
inline constexpr int kMostChosenZ = 200;
inline constexpr int kMostChosenA = 700;

// What the decay analysis keeps of its stable half-life threshold (s) and
// branching ratio (%).
inline constexpr double kLowestStableThreshold = 1e6;
inline constexpr double kHighestStableThreshold = 1e20;
inline constexpr double kLowestBranchRatio = 1e-5;
inline constexpr double kHighestBranchRatio = 50;

// The radio buttons of the envelope plot dialog.
inline constexpr int kEnvelopeXYCount = 3;
inline constexpr int kEnvelopeMatrixCount = 3;
inline constexpr int kEnvelopeDimensionCount = 2;
inline constexpr int kEnvelopeDiagonalCount = 3;

// The identification dialog of a chart text group: the changes of its width,
// height and offset lists, its show modes and text effects.
inline constexpr int kLowestLabelChange = -3;
inline constexpr int kLabelChangeCount = 10;  // -3 .. +6
inline constexpr int kLabelShowModeCount = 3;
inline constexpr int kLabelEffectCount = 6;

}  // namespace zefa
