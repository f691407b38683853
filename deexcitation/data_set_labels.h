#pragma once
// The labels of the data sets that plots of nuclear properties offer: the
// mass data sets, the fission-barrier models and the half-life sources, each
// "<number> - <name>" as the installation computes them.

#include <array>
#include <string>

namespace zefa {

// 0, 1 the mass databases (the evaluation, the user's mass-excess file),
// 2..4 the liquid-drop formulas 0..2.
inline constexpr int kMassDataSetCount = 5;
extern const std::array<std::string, kMassDataSetCount> gMassModelLabels;

// The barrier models 0..6 of FissionBarrierOf.
inline constexpr int kFissionBarrierModelCount = 7;
extern const std::array<const char*, kFissionBarrierModelCount> gFissionBarrierModelLabels;

// Half-life sources: 0 the database, 1 the beta-decay table, 2 the alpha model,
// 3 proton emission (HalfLifeByMethod 0..3).
extern const std::array<const char*, 4> gHalfLifeSourceLabels;
// The half-life modes of GetHalfLife 0..3.
extern const std::array<const char*, 4> gHalfLifeCombinationLabels;
// The alpha-decay models 0..4 of AlphaDecayHalfLife.
extern const std::array<const char*, 5> gAlphaHalfLifeLabels;
// The spontaneous-fission models 0..5 of SpontaneousFissionHalfLife.
extern const std::array<const char*, 6> gSfHalfLifeLabels;
// Shown next to every figure of spontaneous-fission model 0, whose half-lives lie
// decades below measured ones (5 to 16 for 238U, 252Cf and 256Fm).
inline constexpr int kFarFromMeasuredSfModel = 0;
inline constexpr const char* kFarFromMeasuredNote = "far from measured half-lives";

}  // namespace zefa
