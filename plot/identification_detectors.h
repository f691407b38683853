#pragma once
// The detector blocks of an identification plot: found in the line from the
// plot options' block codes ("M7": letter and ordinal of the block among the
// blocks of its kind) up to the first Faraday cup, and checked against what
// the plot kind measures.

#include "plot/identification_quantities.h"

namespace zefa {

struct PlotOptions;

// What is missing, in the order of the checks; each later one replaces an earlier.
enum DetectorFailure : int {
  kDetectorsComplete = -1,
  kNoEnergyLossDetector = 0,
  kNoEnergyLoss2Detector = 1,
  kNoTkeDetector = 2,
  kNoXDetector = 3,
  kNoX2Detector = 4,
  kNoYDetector = 5,
  kNoTofSettings = 6,
  kNoTofPath = 7,
};
// The text shown after "See \"Plot Options\" dialog\n ==> ".
const char* DetectorFailureText(int failure);

struct DetectorChoice {
  Detectors detectors;
  int failure = kDetectorsComplete;
};

// Blocks default to the first enabled Faraday cup; a matter block other than
// the stripper may start or stop the time of flight, a material block may be
// any detector. The path between the TOF blocks is checked only when nothing
// else is missing.
DetectorChoice ChooseDetectors(int kind, const PlotOptions& options);

}  // namespace zefa
