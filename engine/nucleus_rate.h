#pragma once
// The nucleus rate driver: computes gSelectedNucleus completely under the main
// production mechanism. It decides whether the nucleus is calculated at all,
// prepares gCalc with its production data, sends it through the line once or
// once for every combination of charge states after the charge-changing
// blocks (ChargeStateRates), lets the whole-line transmission register every
// transmitted combination, then writes the per-nucleus totals and the isomer
// entry. Under abrasion-fission it goes on through the other selected
// excitation regions by itself.
//
// Energies in MeV/u, rates in pps.

#include <functional>
#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class Ccalc;
class Celement;
class Creglage;
class TMyGauge;

// Statistics of one run over charge-state combinations.
struct ChargeStateOptimization {
  explicit ChargeStateOptimization(int firstStage);

  int transmitted = 0;        // combinations that were transmitted
  int evaluated = 0;          // combinations that reached the end of the recursion
  int skipped = 0;            // skipped because a lost prefix was known
  int lossStage = 0;          // stage of the last loss
  int lastStagesLosses = 0;   // losses at the last two stages
  double percentage = 0;      // transmitted x 100 / max(evaluated, 1)
  bool prefixKnown = false;
  int firstStage = 0;
  std::vector<int> prefix;    // charge state per stage, -777 any

  // Combinations that ended with nothing transmitted for another reason.
  int Zero() const { return evaluated - skipped - transmitted - lastStagesLosses; }
};

// The counters of one run as the statistics window shows them, with the fragment's name.
struct ChargeStateCounts {
  int all = 0;      // combinations after the filters
  int good = 0;     // combinations with non-zero transmission
  int removed = 0;  // zero-transmission combinations skipped without transport
  int last = 0;     // combinations with zero transmission from the last block only
  std::string fragment;

  // Combinations with zero transmission before the last block.
  int Zero() const { return all - good - removed - last; }
};

inline constexpr const char* kChargeStateStatisticsCaption = "Charge state optimization statistics";

ChargeStateCounts CountChargeStates(const ChargeStateOptimization& record, std::string fragment);
// The count's share of all combinations in percent of max(all, 1), "%.2f" tidied ("25", "37.5").
std::string ChargeStateShareText(int count, int all);
// The message-box form: the fragment, then a row per counter with its share.
std::string ChargeStateStatisticsText(const ChargeStateCounts& counts);
// The statistics window the GUI sets at start-up on its thread; returns the viewer it replaces.
using ChargeStateStatisticsViewer = std::function<void(const ChargeStateCounts& counts)>;
ChargeStateStatisticsViewer InstallChargeStateStatisticsViewer(ChargeStateStatisticsViewer viewer);
// Shows the statistics modally in their window; without one, in a message box.
void ShowChargeStateStatistics(const ChargeStateOptimization& record, std::string fragment);

// Buffers of one charge-state run: per stage the charge-state fractions (entry t
// the probability of charge Z - t), the chosen probability and the block that
// set the charge state (null for none).
struct ChargeStateBuffers {
  ChargeStateBuffers(int stages, int Z);

  std::vector<std::vector<double>> fractions;
  std::vector<double> probabilities;
  std::vector<BLOCK*> stageBlocks;
  ChargeStateOptimization record;
};

// Prepares the working fragment for the nucleus under the main mechanism:
// nucleus, charge states and beam flag, every result slot 1, the beam's charge
// under the ISOL method, the mechanism and the production data.
void PrepareFragment(Ccalc& calc, const Creglage& nucleus);

// Mode 2 returns at once; 0 (single nucleus) and 1 (area) are passed on to the
// region continuation. `continuation` is the driver's own flag for the next
// abrasion-fission region: false for every outside caller. `force`
// recalculates a nucleus that is already registered under the main mechanism.
void CalculateNucleusRate(int mode, bool continuation = false, bool force = false);

// Whether the chart's display switches hide the nucleus: an "Unbound" or
// "Unknown" one while "ShowUnbound" or "ShowUnknown" is 0.
bool ChartSwitchesHide(const Celement& nucleus);
// Whether the chart shows the nucleus, and so the driver calculates it: on the
// chart, and not hidden by its switches.
bool ChartShows(const Celement& nucleus);
// The entries of the registry whose nuclei the switches hide: kept, as the
// switches only choose what is shown, and counted in the registry's sums.
int ResultsTheChartHides();

// The recursion over the charge states of stage `stage` and the following
// ones, starting at `energy` (MeV/u) behind block `start` with the product of
// probabilities `weight`. Returns the record's percentage, -1 when the
// fragment stops in a layer, -2 when the user aborted (at every level).
double ChargeStateRates(int stage, Ccalc& fragment, double energy, ChargeStateBuffers& buffers, BLOCK* start,
                        double weight, TMyGauge* progress);

}  // namespace zefa
