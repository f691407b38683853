/*
 * Turns the per-block results stored in a calculated entry into rates. EntryAt picks the entry,
 * ProducedRate gives the rate at the start of the line, and WalkTo multiplies it by slot 0 of each
 * block it passes until it meets the asked block. The public rate functions then apply that
 * block's own slots. The projectile, options, target, stripper and block chain are globals, so
 * they must be set up, and the entry's results filled, before a call. YieldGateBlock stands apart:
 * it compares positions in the chain and computes no rate.
 */
#include "engine/rate_at_block.h"

#include <cstdlib>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Block slots of a matter block: fractions surviving reactions and leaving it.
constexpr int kUnreactedSlot = 5;
constexpr int kUnstoppedSlot = 7;

// With gLastResultIndex below 0 every index falls back to gCalc, which must then exist.
Ccalc& EntryAt(int index) { return index >= 0 && index <= gLastResultIndex ? *gResults[index] : *gCalc; }

// The entry's value at the block's slot; a slot the block or the entry does
// not hold contributes nothing (1).
double BlockSlot(const Ccalc& entry, const BLOCK& block, int slot) {
  if (slot >= block.ResultColumns()) return 1.0;
  // A block's results are a run of adjacent columns: with a first column of 10, slot 5 is column
  // 15.
  const int column = block.FirstResultColumn() + slot;
  return block.FirstResultColumn() >= 0 && column < entry.GetResultCount() ? entry.GetResult(column) : 1.0;
}

// The rate entering the block, with the block when the walk over the enabled
// non-Fit blocks from gFirstBlock meets it; the rate after the whole line
// when it does not. Nothing when a factor on the way is negative.
struct RateWalk {
  double rate;
  const BLOCK* met;
};
std::optional<RateWalk> WalkTo(const Ccalc& entry, const BLOCK* block, double rate) {
  for (const BLOCK* b = gFirstBlock; b; b = b->NextEnabledNotFit()) {
    // Tested before the multiplication, so the met block's own factor stays out: 100 pps through
    // blocks of 0.5 and 0.8 enters the third at 40. A null block never matches, so the walk runs
    // to the end.
    if (b == block) return RateWalk{rate, b};
    const double factor = BlockSlot(entry, *b, 0);
    if (factor < 0) return std::nullopt;
    rate *= factor;
  }
  return RateWalk{rate, nullptr};
}

double ProducedRate(Ccalc& entry) { return gProjectile->GetIntensity(kPps) * ProductionProbability(entry); }

}  // namespace

double ProductionProbability(Ccalc& entry) {
  const int mechanism = entry.GetMechanism();
  const double target = entry.GetResult(kSlotTargetCrossSection);
  // If no matter block is found here, the entry is treated like one from the main target.
  BLOCK* secondary = mechanism >= kSecondaryTarget1 ? MatterBlockAt(mechanism - kSecondaryTarget1) : nullptr;
  double probability;
  if (secondary)
    probability = AtomsPerMillibarn(static_cast<BLOCK_Compound*>(secondary)) * target;
  else if (gOptions->MainMechanism == kIsolMethod)
    probability = target;
  else
    probability = AtomsPerMillibarn(gTargetBlock) * target +
                  AtomsPerMillibarn(gStripperBlock) * entry.GetResult(kSlotStripperCrossSection);

  // Has to come before IsSetting is read below, so that a beam nucleus gets 1 in this same call.
  // Asking for a rate can therefore change the entry.
  if (entry.IsSettingNucleus() && mechanism == kProjectileFragmentation) entry.SetSettingFlag(true);
  return entry.IsSetting() ? 1.0 : probability;
}

double RateAtBlock(const BLOCK* block, int index, bool includeBlock) {
  return FragmentRateAtBlock(EntryAt(index), block, includeBlock);
}

double FragmentRateAtBlock(Ccalc& entry, const BLOCK* block, bool includeBlock) {
  const std::optional<RateWalk> walk = WalkTo(entry, block, ProducedRate(entry));
  if (!walk) return 0;
  if (!walk->met || !includeBlock) return walk->rate;
  const double factor = BlockSlot(entry, *walk->met, 0);
  return factor < 0 ? 0 : walk->rate * factor;
}

double StoppedRateInBlock(const BLOCK* block, int index) {
  Ccalc& entry = EntryAt(index);
  const std::optional<RateWalk> walk = WalkTo(entry, block, ProducedRate(entry));
  if (!walk) return 0;
  if (!walk->met) return walk->rate;
  if (walk->met->ResultColumns() <= kUnstoppedSlot) return 0;
  const double unreacted = BlockSlot(entry, *walk->met, kUnreactedSlot);
  const double unstopped = BlockSlot(entry, *walk->met, kUnstoppedSlot);
  if (unreacted < 0 || unstopped < 0) return 0;
  // With 100 pps entering, 0.25 unstopped and 0.9 unreacted, 100 x 0.75 x 0.9 = 67.5 pps stop.
  return walk->rate * (1 - unstopped) * unreacted;
}

BLOCK* YieldGateBlock(const BLOCK* block) {
  const PlotOptions* options = gPlotOptions;
  if (!options || !options->useCondition || !block || !gStripperBlock) return nullptr;
  const std::string& code = options->conditionBlock;
  if (code.empty() || (code[0] != 'A' && code[0] != 'a')) return nullptr;
  // A letter without digits after it parses as 0, the first block after the stripper.
  const long n = std::strtol(code.c_str() + 1, nullptr, 10);
  BLOCK* gate = gStripperBlock->NextEnabledNotFit();
  for (long counter = 0; gate && counter < n; ++counter) gate = gate->NextEnabledNotFit();
  if (!gate || n < 0) return nullptr;
  BLOCK* plotted = const_cast<BLOCK*>(block);
  // The plotted block itself does not count as its own gate, hence the separate equality test.
  return gate == plotted || DownstreamOf(plotted, gate) == plotted ? nullptr : gate;
}

}  // namespace zefa
