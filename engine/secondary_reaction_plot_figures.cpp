/*
 * Gathers what the target-output plots show from the global tables that a secondary-reaction run
 * leaves behind: the transmission curves, the parent list and the point count. The main function
 * takes the limits of both curve sets, looks up the beam and fragment ranges, writes the notes and
 * has a helper build the parent chart. It must be called after the run and with the projectile
 * set; the title note alone leaves out a nucleus or target that is absent.
 */
#include "engine/secondary_reaction_plot_figures.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "matter/range_table.h"
#include "reactions/secondary_reaction_filter.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

constexpr int kPlainText = 10;
constexpr double kLeastParentShare = 1e-30;
constexpr double kLeastPrimary = 1e-130;
constexpr double kCellHalf = 0.5;
constexpr double kChartMargin = 1.4;

// The value of set s, curve c at the full target thickness.
double AtFullThickness(int s, int c) {
  // Full thickness lies at index points / 2. A shorter curve is read at its last point, and an
  // absent one counts as 0.
  const distribution* curve = gSecondaryTransmissions[s][c].get();
  return curve ? curve->GetValue(std::min(gSecondaryReactionPoints / 2, curve->GetN())) : 0.0;
}

// The limits start at 1e50 and 1e-50, so a set without positive values comes back with low above
// high.
SecondaryOutputSet RangeOfSet(int s) {
  SecondaryOutputSet range;
  const int last = gSecondaryReactionPoints / 2;
  for (const auto& curve : gSecondaryTransmissions[s]) {
    if (!curve) continue;
    for (int j = 0; j <= std::min(last, curve->GetN()); ++j)
      if (curve->GetValue(j) > 0) range.low = std::min(range.low, curve->GetValue(j));
    range.high = std::max(range.high, curve->MaxValue());
  }
  return range;
}

// From low .. high (in either order) on a band between the two corner lines;
// none when the upper end lies below the lower one.
std::optional<ChartBand> Band(double upper, double lower) {
  // Equal ends still make a band, and the extra 1e-5 keeps its half width above zero.
  if (upper < lower) return std::nullopt;
  return ChartBand{(upper + lower) / 2, (upper - lower) / 2 + 1e-5};
}

ParentChart ChartOfParents(const Celement& fragment, const SecondaryReactionFilter& filter) {
  ParentChart chart;
  for (size_t i = 1; i < gSecondaryParentList.size(); ++i) {
    const Ccross& parent = gSecondaryParentList[i];
    // The negated test also skips a share that is NaN. The four vectors below grow together, so
    // one index describes one cell.
    if (!(parent.crossSection > kLeastParentShare)) continue;
    chart.n.push_back(parent.GetN());
    chart.z.push_back(parent.GetZ());
    chart.value.push_back(parent.crossSection);
    chart.half.push_back(kCellHalf);
  }
  const Celement& beam = *gProjectile;
  // For fragment Z = 10 and beam Z = 20, with lowest 1 and above 1, the cells run from 9 to 21 and
  // the axis from 7.6 to 22.4.
  const auto span = [](int a, int b, int lowest, int above, double& low, double& high) {
    int from = std::max(lowest, std::min(a, b) - 1), to = b + above;
    if (from > to) std::swap(from, to);
    low = std::max(0.0, from - kChartMargin);
    high = to + kChartMargin;
  };
  span(fragment.GetZ(), beam.GetZ(), 1, 1, chart.zLow, chart.zHigh);
  span(fragment.GetN(), beam.GetN(), 0, 2, chart.nLow, chart.nHigh);

  // The curves of a set are, in order: total, primary, secondary, lost, and without corrections.
  const double total = AtFullThickness(0, 0), primary = AtFullThickness(0, 1);
  chart.outputNote = Format("%s fragment output =>   Total: %.2e     Primary: %.2e     Secondary: %.2e",
                            fragment.GetText(kPlainText).c_str(), total, primary, AtFullThickness(0, 2));
  // A primary output below 1e-130 prints a ratio of 0 instead of dividing by almost nothing.
  chart.ratioNote = Format("Total / Primary: %.2e      Lost fragments: %.2e      Without corrections: %.2e",
                           primary < kLeastPrimary ? 0.0 : total / primary, AtFullThickness(0, 3),
                           AtFullThickness(0, 4));
  const int mode = filter.FilterUse[kTargetOutputRun];
  if (mode == SecondaryReactionFilter::kBox || mode == SecondaryReactionFilter::kBoxOrLine) {
    // With beam Z = 20, fragment Z = 10 and both deltas 2, the edges are 17.5 and 12.5, giving
    // centre 15 and half width 2.50001. Larger deltas make the corners overlap, and then there is
    // no band.
    chart.zBand = Band(beam.GetZ() - filter.ZdeltaTop - 0.5, fragment.GetZ() + filter.ZdeltaBot + 0.5);
    chart.nBand = Band(beam.GetN() - filter.NdeltaTop - 0.5, fragment.GetN() + filter.NdeltaBot + 0.5);
  }
  return chart;
}

}  // namespace

std::string SecondaryReactionTitleNote() {
  std::string text;
  if (gProjectile) text = gProjectile->GetText(kPlainText);
  if (gTargetBlock) text += " + " + gTargetBlock->Material().GetText(3);
  text += " -> ";
  if (gSelectedNucleus) text += gSelectedNucleus->GetText(kPlainText);
  return text + Format("   (NPsec=%d)", gSecondaryReactionPoints);
}

SecondaryReactionPlotFigures ComputeSecondaryReactionPlotFigures(const Celement& fragment, const Compound& target,
                                                                 double thickness, int count, int square,
                                                                 const SecondaryReactionFilter& filter) {
  SecondaryReactionPlotFigures f;
  for (int s = 0; s < 2; ++s) f.sets[s] = RangeOfSet(s);
  const distribution* first = gSecondaryTransmissions[0][0].get();
  f.xLow = 0.99 * (first ? first->GetStep() : 0.0);
  f.xHigh = 1.01 * thickness;
  const double energy = gProjectile->GetEnergy();
  f.beamRange = Range(*gProjectile, energy, target);
  f.fragmentRange = Range(fragment, energy, target);
  Compound material(target);
  f.titleNote = SecondaryReactionTitleNote();
  // The qualified call takes the base-class text of the projectile, since the energy is printed
  // separately in this note.
  f.rangeNote = Format("Ranges of %s & %s with energy %.1f MeV/u in %s are %.2e & %.2e mg/cm2",
                       gProjectile->Celement::GetText(kPlainText).c_str(), fragment.GetText(kPlainText).c_str(), energy,
                       material.GetText(3).c_str(), f.beamRange, f.fragmentRange);
  f.countNote = Format("Number of nuclei in secondary reactions calculations: %d    Square: %d", count, square);
  ParentChart chart = ChartOfParents(fragment, filter);
  if (!chart.value.empty()) f.parents = std::move(chart);
  return f;
}

}  // namespace zefa
