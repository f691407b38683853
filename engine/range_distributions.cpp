/*
 * Builds one depth curve per registry entry, in registry order. ImplantationDistribution fills
 * each curve and gives the stopped fraction and rate, which set the curve's scale. The peaks then
 * update the plot's weight range.
 */
#include "engine/range_distributions.h"

#include <algorithm>

#include "beamline/matter_blocks.h"
#include "engine/implantation_distribution.h"
#include "engine/result_registry.h"
#include "foundation/text_format.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

RangeDistributionPlot ComputeRangeDistributions(BLOCK_Compound& block, int count, int stragglingMode,
                                                const std::function<void(int)>& progress) {
  // An empty registry (last index -1) gives count 0, so the loop and its division by count are
  // skipped.
  count = std::clamp(count, 0, gLastResultIndex + 1);
  RangeDistributionPlot plot;
  const Compound& material = block.Material();
  plot.depth = material.GetEffectiveThicknessInCurrentUnit();
  plot.unitName = material.UnitName(1, -1);
  const int textMode = gOptions->ChargeStateMode != 0 ? 11 : 10;
  for (int i = 0; i < count; ++i) {
    if (progress) progress(100 * i / count);
    RangeDistributionCurve entry;
    entry.curve = std::make_unique<distribution>(-1.0, 0.0, gDefaultBinCount);
    double rate = 0;
    entry.fraction = ImplantationDistribution(block, i, *entry.curve, rate, false, false, stragglingMode);
    if (entry.fraction > 0) {
      // The order matters: a fraction of 0.4 at rate 50 sets the integral to 20, and only then is
      // the peak read as the weight and scaled to 1.
      entry.curve->NormalizeIntegral(entry.fraction * rate);
      entry.weight = entry.curve->NormalizeToMax(false);
      plot.largestWeight = std::max(plot.largestWeight, entry.weight);
      if (entry.weight > 0) plot.smallestWeight = std::min(plot.smallestWeight, entry.weight);
    }
    entry.legend = Format("%s: %.1f%%", gResults[i]->GetText(textMode).c_str(), 100 * entry.fraction);
    // Entries with nothing stopped are kept with weight 0, so curve i stays registry entry i.
    plot.curves.push_back(std::move(entry));
  }
  return plot;
}

}  // namespace zefa
