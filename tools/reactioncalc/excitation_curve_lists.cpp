/*
 * Sorts the distributions kept for a watched nucleus into four lists of named curves and works out
 * the axis ranges of each list. Curves are added first and the ranges are found last, because
 * FindRanges reads the finished lists. The lists hold plain pointers to the distributions and do
 * not own them, so the distributions must outlive the lists.
 */
#include "tools/reactioncalc/excitation_curve_lists.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/evaporation_run.h"

namespace zefa {
namespace {

constexpr int kParticleChannels = 8;  // 1n .. 3He
constexpr std::size_t kCurveNameLimit = 24;
constexpr double kLeastBandHalfWidth = 0.001;  // MeV

void AddCurve(ExcitationCurveList& list, const Population& population, const std::string& name) {
  if (!population) return;
  // Longer names are cut to the first 24 characters.
  list.curves.push_back({population.get(), name.substr(0, kCurveNameLimit)});
}

// The run names its distributions by their unit; the curves are named by their channels.
void AddChannelCurve(ExcitationCurveList& list, const Population& population, int channel, const char* suffix) {
  AddCurve(list, population, std::string(kChannelNames[channel]) + suffix);
}

void FindRanges(ExcitationCurveList& list) {
  for (const ExcitationCurve& c : list.curves) {
    const double largest = c.curve->MaxValidValue();
    list.yHigh = std::max(list.yHigh, largest);
    // The lower limit lies three decades below the smallest peak: peaks of 5 and 0.2 give 0.0002
    // to 5. A list without curves keeps its starting limits, with yLow above yHigh.
    list.yLow = std::min(list.yLow, 0.001 * largest);
    list.xLow = std::min(list.xLow, c.curve->GetXmin());
    list.xHigh = std::max(list.xHigh, c.curve->GetXmax());
  }
}

}  // namespace

std::array<ExcitationCurveList, 4> ExcitationCurveLists(const WatchedNucleus& w) {
  std::array<ExcitationCurveList, 4> lists;
  constexpr std::array<const char*, 4> kTitles = {"Input parent distr.", "Channels in exc.nucleus",
                                                  "Output daughter distr.", "Emitted particle energies"};
  for (int i = 0; i < 4; ++i) lists[i].title = kTitles[i];
  ExcitationCurveList& entering = lists[kEnteringCurves];
  // If a sum with break-up was kept, it stands for what enters, and the plain sum appears only in
  // the channel list as the one without break-up.
  AddCurve(entering, w.sumInit ? w.sumInit : w.sum, w.sumInit ? "sum with breakup" : "sum");
  AddCurve(entering, w.init, "initial");
  ExcitationCurveList& channels = lists[kChannelCurves];
  AddCurve(channels, w.sum, w.sumInit ? "sum without breakup" : "sum");
  AddCurve(channels, w.rest, "remain");
  for (int k = 0; k < kParticleChannels; ++k) {
    AddChannelCurve(entering, w.incoming[k], k, "-parent");
    AddChannelCurve(channels, w.daughterBefore[k], k, "-channel");
    AddChannelCurve(lists[kDaughterCurves], w.daughterAfter[k], k, "-daughter");
    AddChannelCurve(lists[kParticleCurves], w.particleSpectrum[k], k, "-particle");
  }
  // Fission and break-up appear in the channel list alone, after the particle channels.
  AddChannelCurve(channels, w.daughterBefore[kChannelFission], kChannelFission, "-channel");
  AddChannelCurve(channels, w.breakup, kChannelBreakup, "");
  for (ExcitationCurveList& list : lists) FindRanges(list);
  return lists;
}

ThresholdBand DecayThresholdBand(const WatchedNucleus& w) {
  const double other = w.separation < 0 ? w.fissionBarrier : w.separation;
  // A threshold of 8 and a separation energy of 10 give centre 9 and half-width 1. If both are
  // equal, the half-width of 0.001 keeps the band from vanishing.
  return {0.5 * (w.threshold + other), std::max(0.5 * std::abs(other - w.threshold), kLeastBandHalfWidth)};
}

}  // namespace zefa
