#pragma once
// The four curve lists of the excitation plot of the evaporation calculator's
// final nucleus, from what the run kept of it: the distributions entering it,
// those of its channels, its daughters' and the emitted particles' energies,
// with their ranges and the band of its lowest decay threshold.

#include <array>
#include <string>
#include <vector>

namespace zefa {

class distribution2;
struct WatchedNucleus;

struct ExcitationCurve {
  const distribution2* curve;
  std::string name;  // at most 24 characters
};

struct ExcitationCurveList {
  const char* title = "";
  std::vector<ExcitationCurve> curves;
  double xLow = 0, xHigh = 0.1, yLow = 1e45, yHigh = -1e45;
};

enum ExcitationCurveListKind : int { kEnteringCurves = 0, kChannelCurves, kDaughterCurves, kParticleCurves };

// Distributions the run did not keep are left out.
std::array<ExcitationCurveList, 4> ExcitationCurveLists(const WatchedNucleus& watched);

struct ThresholdBand {
  double centre = 0, halfWidth = 0;
};
// From the lowest decay threshold to the lowest separation energy (to the
// fission barrier when that is negative), at least 0.001 MeV wide.
ThresholdBand DecayThresholdBand(const WatchedNucleus& watched);

}  // namespace zefa
