/*
 * Builds the data of a mass systematics plot. BuildSystematicsPlot turns the requested lines of
 * the chart into one curve and one error curve per fixed value, asking SystematicsQuantity for the
 * nuclei on each line. It works in two passes: the first finds the bounds of all lines, which
 * gives the total number of points for the progress figure, and the second computes the values.
 * The result also carries three notes, composed here from the request, the global mass model and
 * the global projectile and target.
 */
#include "commands/systematics_plot.h"

#include <algorithm>

#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"

namespace zefa {
namespace {

// Indexed by SystematicsKind, so the rows must stay in the order of that enum.
constexpr std::array<SystematicsRow, kSystematicsKindCount> kSystematics = {{
    {18905, 8905, "Q~gg~ systematics (P+T -> F1+F2)", "Q~gg~", "Q~gg~, MeV"},
    {18906, 8906, "Q~g~ systematics (P -> F)", "Q~g~", "Q~g~, MeV"},
    {18907, 8907, "dBE systematics", "dBE", "dBE, MeV"},
    {18903, 8908, "dBEsn systematics", "dBEsn", "dBEsn, MeV"},
    {30009, 30010, "dBEsn18 systematics", "dBEsn18", "dBEsn18, MeV"},
}};
// Indexed by kind - kSystematicsDBE, so the kind must be 2 to 4: dBEsn18, kind 4, takes entry 2.
constexpr std::array<const char*, 3> kBindingDefinitions = {
    "dBE(Z,N) = max(BE(Z,*))   - BE(Z,N)", "dBEsn(Z,N) = max(BE(Z,*)) - BE(Z,N-1)   (only particle bound)",
    "dBEsn18(Z,N) = max(BE(Z,Nbeam)) - BE(Z,N-1)   (only particle bound)"};

bool IsQValue(int kind) { return kind == kSystematicsQgg || kind == kSystematicsQg; }

// The projectile is named for the two Q values alone and the target for Q-gg alone; without a
// projectile the note is a blank followed by the line description.
std::string ReactionNote(int kind, const SystematicsRequest& request) {
  std::string note = " ";
  if (IsQValue(kind) && gProjectile) {
    note = gProjectile->GetText(10);
    if (kind == kSystematicsQgg)
      if (const auto target = TargetNucleus()) note += " + " + target->GetText(10);
    note += " -> ";
  }
  return note + ChartLineNote(request);
}

std::string CorrectionNote(int kind, const SystematicsRequest& request) {
  if (!IsQValue(kind)) return kBindingDefinitions[kind - kSystematicsDBE];
  return Format("Odd-even corrections :  neutrons - %s; protons - %s", request.neutronPairing ? "Yes" : "No",
                request.protonPairing ? "Yes" : "No");
}

}  // namespace

// A kind outside the enum takes the nearest row: -1 reads row 0 and 9 reads row 4.
const SystematicsRow& SystematicsRowOf(int kind) { return kSystematics[std::clamp(kind, 0, kSystematicsKindCount - 1)]; }

double SystematicsQuantity(int kind, const Celement& fragment, double* error, bool neutronPairing, bool protonPairing) {
  switch (kind) {
    case kSystematicsQgg: return ReactionQValue(fragment, error, TargetNucleus(), neutronPairing, protonPairing);
    case kSystematicsQg: return ProjectileFragmentMassDifference(fragment, error, neutronPairing, protonPairing);
    // Maps the three binding kinds to 0, 1 and 2. The pairing flags play no part here.
    default: return DripLineBindingDifference(fragment, error, std::clamp(kind, 2, 4) - kSystematicsDBE);
  }
}

std::string MassModelNote() {
  if (!gMassModel) return "";
  // Any nonzero mass method counts as a calculation. The formula number is clamped to 0..2 and
  // shifted by 2, so formula 1 reads label 3.
  if (gMassModel->GetMassMethod() != 0)
    return std::string("Calculation: ") + gMassModelLabels[2 + std::clamp(gMassModel->GetMassFormula(), 0, 2)];
  return MassDataSetLegend(std::clamp(gMassModel->GetMassDatabase(), 0, 1), true);
}

SystematicsPlotData BuildSystematicsPlot(int kind, const SystematicsRequest& request,
                                         const PropertyProgress& progress) {
  SystematicsPlotData data;
  const AxisRange range{request.first, request.last, 0, request.parity};
  // Sized by the expected count, filled in place, then resized to the number ListAxisValues
  // returns; a negative count gives an empty list.
  data.fixedValues.resize(std::max(AxisValueCount(range), 0));
  data.fixedValues.resize(ListAxisValues(range, data.fixedValues.data(), 1));
  std::vector<ChartAxes> lines;
  int points = 0;
  for (int value : data.fixedValues) {
    ChartAxes& axes = lines.emplace_back(ChartAxes{request.fixedKind, request.axisKind, 0, 0});
    FindChartAxisRange(axes, value, 0, false);
    // A line with no range, or with a single nucleus, is reduced to 0..0; the second pass then
    // finds hi > lo false and fills it with absent values.
    if (axes.upperBound <= axes.lowerBound) axes.lowerBound = axes.upperBound = 0;
    points += axes.upperBound - axes.lowerBound + 1;
  }
  const SystematicsRow& row = SystematicsRowOf(kind);
  int done = 0;
  for (std::size_t c = 0; c < lines.size(); ++c) {
    const int fixed = data.fixedValues[c];
    const int lo = lines[c].lowerBound, hi = lines[c].upperBound;
    const int intervals = std::max(hi - lo, 1);
    distribution& curve = data.curves.emplace_back(lo, lo + intervals, intervals, "MeV", row.curveName);
    distribution& errors = data.errors.emplace_back(lo, lo + intervals, intervals, "MeV", "error");
    for (int j = 0; j <= intervals; ++j, ++done) {
      if (progress && points > 0) progress(done * 100 / points);
      const int x = lo + j;
      const int code = hi > lo ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, fixed, x) : kAbsent;
      double value = kAbsentValue, error = kAbsentValue;
      if (code != kAbsent) {
        Celement fragment;
        fragment.SetFromZNCode(code);
        value = SystematicsQuantity(kind, fragment, &error, request.neutronPairing, request.protonPairing);
      }
      curve.PutValue(j, value);
      // The error curve holds 0, not the absent mark, where either the value or its error is
      // missing.
      errors.PutValue(j, value == kAbsentValue || error == kAbsentValue ? 0 : error);
      // Absent points are not passed to Keep, and neither is the point at the upper bound, which
      // still stays in the curve.
      if (value == kAbsentValue || x == hi) continue;
      data.Keep(request.chart, fixed, x, value);
    }
  }
  data.notes = {MassModelNote(), ReactionNote(kind, request), CorrectionNote(kind, request)};
  return data;
}

}  // namespace zefa
