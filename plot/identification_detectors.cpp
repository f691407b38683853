/*
 * Finds the blocks that serve as detectors and as time-of-flight start and stop for a plot kind,
 * then reports what is missing. Every slot starts at the first Faraday cup, and two walks along
 * the line replace it where a block's short code matches the option. The checks run after both
 * walks because they judge the final choice.
 */
#include "plot/identification_detectors.h"

#include <string>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "settings/plot_options.h"

namespace zefa {

namespace {

// Indexed by DetectorFailure, so the order must follow that enum.
constexpr const char* kFailureTexts[] = {
    "dE-detector", "dE2-detector", "TKE(Range)-detector", "X-detector", "X2-detector", "Y-detector",
    "TOF settings", "The Path is equal to 0\n\r (for TOF)! Check for Faraday Cup",
};

// Calls visit(block) for the enabled non-fit blocks up to and including the first Faraday cup.
template <class Visit>
void WalkToFirstCup(Visit visit) {
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabledNotFit()) {
    // Tested here because the walk starts at the first block whatever its state.
    if (b->IsEnabled()) visit(b);
    // Comes after the visit, so the cup itself can still be matched.
    if (b->IsFaradayCup() && b->IsEnabled()) break;
  }
}

// An empty option matches nothing and leaves the slot at its default.
bool Matches(BLOCK* b, const std::string& code) { return !code.empty() && b->ShortCode() == code; }

}  // namespace

const char* DetectorFailureText(int failure) {
  // kDetectorsComplete is -1 and so gives the empty text.
  return failure >= 0 && failure <= kNoTofPath ? kFailureTexts[failure] : "";
}

DetectorChoice ChooseDetectors(int kind, const PlotOptions& options) {
  DetectorChoice choice;
  Detectors& d = choice.detectors;
  const IdPlotKind& k = IdentificationPlotKind(kind);
  d.xCode = k.xCode;
  d.yCode = k.yCode;
  DetectorSet& s = d.blocks;
  BLOCK* cup = FirstFaradayCup();
  s.tofStart = s.tofStop = cup;
  s.dEDetector = s.dE2Detector = s.tkeDetector = s.xDetector = s.x2Detector = s.yDetector = cup;
  WalkToFirstCup([&](BLOCK* b) {
    // The stripper is matter too, but may not mark a time of flight.
    if (!b->IsMatter() || b->GetKind() == kStripperBlock) return;
    if (Matches(b, options.tofStart)) s.tofStart = b;
    if (Matches(b, options.tofStop)) s.tofStop = b;
  });
  WalkToFirstCup([&](BLOCK* b) {
    if (b->GetKind() != kMaterialBlock) return;
    // The block member is a reference, so assigning through a slot changes the detector set
    // itself; a plain pointer would lose the match.
    struct Slot {
      BLOCK*& block;
      const std::string& code;
    };
    // The slots are tested independently, so one block may fill several of them; if a code matches
    // more than once, the last block wins.
    for (Slot slot : {Slot{s.dEDetector, options.dEDetector}, Slot{s.dE2Detector, options.dE2Detector},
                      Slot{s.tkeDetector, options.tkeDetector}, Slot{s.xDetector, options.xDetector},
                      Slot{s.x2Detector, options.x2Detector}, Slot{s.yDetector, options.yDetector}})
      if (Matches(b, slot.code)) slot.block = b;
  });
  struct Check {
    bool missing;
    int failure;
  };
  // A-2Q, A-3Q and the range are all derived from the total energy, so they need its detector as
  // well.
  const bool usesTke = UsesQuantity(d, kIdTke) || UsesQuantity(d, kIdMassMinus2Q) ||
                       UsesQuantity(d, kIdMassMinus3Q) || UsesQuantity(d, kIdRange);
  // The loop does not stop at the first hit: with both the dE and the X detector missing,
  // kNoXDetector is reported.
  for (Check c : {Check{!s.dEDetector && NeedsEnergyLoss(d), kNoEnergyLossDetector},
                  Check{!s.dE2Detector && UsesQuantity(d, kIdEnergyLoss2), kNoEnergyLoss2Detector},
                  Check{!s.tkeDetector && usesTke, kNoTkeDetector},
                  Check{!s.xDetector && UsesQuantity(d, kIdX), kNoXDetector},
                  Check{!s.x2Detector && UsesQuantity(d, kIdX2), kNoX2Detector},
                  Check{!s.yDetector && UsesQuantity(d, kIdY), kNoYDetector},
                  Check{!s.tofStart || !s.tofStop, kNoTofSettings}})
    if (c.missing) choice.failure = c.failure;
  // Written as "not above 0" so that a NaN distance is refused as well. It runs last so as not to
  // hide a missing block.
  if (choice.failure == kDetectorsComplete && NeedsTimeOfFlight(d) && !(BlockDistance(s.tofStart, s.tofStop) > 0))
    choice.failure = kNoTofPath;
  return choice;
}

}  // namespace zefa
