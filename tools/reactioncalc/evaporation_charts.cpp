/*
 * Builds the nuclide charts of a run and the note lines that go with them. Both chart functions
 * pass a small test-and-value function to WalkRun, which steps through the records, collects a
 * cell for each accepted one and widens the axis ranges to hold it. The fixed charts accept a
 * record by its tested quantity, while the decay-channel chart accepts every record and leaves it
 * to the value -777 to mark what is not drawn. The walk uses the run's own First and Next, so a
 * caller should not rely on the run's position afterwards.
 */
#include "tools/reactioncalc/evaporation_charts.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "deexcitation/abra_abla.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "tools/reactioncalc/decay_channel_selection.h"
#include "tools/reactioncalc/evaporation_calculator.h"

namespace zefa {
namespace {

constexpr int kEvaporationSettingsNoteMethod = 7;

// Indexed by EvaporationChartKind, so a new kind needs its entry at the matching place here and a
// case in QuantityOf.
constexpr std::array<EvaporationChartStyle, kEvaporationChartKinds> kChartStyles = {{
    {"Final Evaporation Residue cross-sections", "mb", true},
    {"Temperature (from average excitation energy excluding break-up)", "MeV", false},
    {"Average fission excitation energy", "MeV", false},
    {"Fission channel cross-sections", "mb", true},
    {"Break-up channel cross-sections", "mb", true},
}};

// The tested quantity (a cell when above 0) and the charted value of a record.
struct ChartQuantity {
  // The two differ for the fission excitation chart, where the temperature decides whether there
  // is a cell.
  double tested, value;
};

ChartQuantity QuantityOf(const AbraAbla& a, int kind) {
  switch (kind) {
    case kResidueChart:
      return {a.csRest, a.csRest};
    case kTemperatureChart:
      return {a.temperature, a.temperature};
    case kFissionExcitationChart:
      // A nucleus with a positive temperature but no fission therefore gets a cell of value 0
      // rather than a gap.
      return {a.temperature, a.toDaughter[kChannelFission] > 0 ? a.fissionMean : 0.0};
    case kFissionChannelChart:
      return {a.toDaughter[kChannelFission], a.toDaughter[kChannelFission]};
    default:
      return {a.toDaughter[kChannelBreakup], a.toDaughter[kChannelBreakup]};
  }
}

// Walks the run's records up to its count; cell gives whether and with which value a record is charted.
EvaporationChart WalkRun(ManagementAbrationAblation& run, const Celement& initial,
                         const std::function<bool(const AbraAbla&, double&)>& cell) {
  EvaporationChart chart;
  chart.nInitial = initial.GetN();
  chart.zInitial = initial.GetZ();
  // Starting from the initial nucleus keeps it in view even if no record is charted. For N 28 and
  // Z 20 without cells the final ranges are 26.5 to 29.5 and 19 to 21.2.
  double nLow = chart.nInitial - 1, nHigh = chart.nInitial + 1, zLow = chart.zInitial - 1, zHigh = chart.zInitial + 1;
  int walked = 0;
  // The walk ends at the run's count or at a null record, whichever comes first; skipped records
  // count as walked too.
  for (AbraAbla* a = run.First(); a != nullptr && walked < run.GetCount(); a = run.Next(), ++walked) {
    double value = 0;
    // A rejected record adds no cell and does not widen the ranges.
    if (!cell(*a, value)) continue;
    chart.n.push_back(a->GetN());
    chart.z.push_back(a->GetZ());
    chart.values.push_back(value);
    nLow = std::min(nLow, a->GetN() - 0.5);
    nHigh = std::max(nHigh, a->GetN() + 0.5);
    zLow = std::min(zLow, a->GetZ() - 0.5);
    zHigh = std::max(zHigh, a->GetZ() + 0.5);
  }
  // The margin beyond the outermost cells is added once, after the walk: half a unit on both sides
  // in N, and only 0.2 at the top in Z.
  chart.nLow = nLow - 0.5;
  chart.nHigh = nHigh + 0.5;
  chart.zLow = zLow;
  chart.zHigh = zHigh + 0.2;
  return chart;
}

}  // namespace

// A kind outside the table is moved to the nearest end, so -1 gives the first style and 9 the
// last.
const EvaporationChartStyle& ChartStyle(int kind) { return kChartStyles[std::clamp(kind, 0, kEvaporationChartKinds - 1)]; }

EvaporationChart EvaporationRunChart(ManagementAbrationAblation& run, int kind, const Celement& initial) {
  return WalkRun(run, initial, [kind](const AbraAbla& a, double& value) {
    const ChartQuantity q = QuantityOf(a, kind);
    value = q.value;
    return q.tested > 0;
  });
}

EvaporationChart DecayChannelChart(ManagementAbrationAblation& run, const DecayChannelSelection& selection,
                                   const Celement& initial) {
  return WalkRun(run, initial, [&selection](const AbraAbla& a, double& value) {
    value = DecayChannelValueOf(a, selection);
    // Cells marked -777 are kept and still widen the axis ranges.
    return true;
  });
}

std::array<std::string, 3> EvaporationSummaryNotes(const EvaporationRunSummary& s) {
  std::array<std::string, 3> notes;
  const std::string initial = s.initial.GetText();
  switch (s.mode) {
    case kEvaporateExcitedNucleus:
      notes[0] = "EVAPORATION   -   Compound nucleus  " + initial;
      notes[1] = FusionSettingsText(s.excitationLower, s.excitationUpper, s.initialCrossSection);
      break;
    case kEvaporateBeamFragments:
      notes[0] = "ABRASION-ABLATION   -   " + initial + " + " + s.targetName;
      // The method is read from the global options at the time of this call, not from the summary,
      // so the note follows the current setting even if it was changed after the run.
      notes[1] = ExcitationMethodText(gExcitationModelOptions.method, nullptr, false, false);
      break;
    // Modes other than the first two are described as an initial file, from the statistics in the
    // summary.
    default: {
      const InitialSetStatistics& f = s.statistics;
      notes[0] = "File with initial set of excited nuclei   -   " + s.csevName;
      notes[1] = Format("CStotal=%.3g;  Ntot=%d;  <Ex.Energy>=%.2fMeV;  <Z>=%.1f;  <N>=%.1f;  Zmax=%d;  Nmax=%d",
                        f.crossSectionSum, f.count, f.meanExcitation, f.meanZ, f.meanN, f.largestZ, f.largestN);
    }
  }
  // The last note comes from the same fixed call in all modes.
  notes[2] = ExcitationMethodText(kEvaporationSettingsNoteMethod, nullptr, false, false);
  return notes;
}

}  // namespace zefa
