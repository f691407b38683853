/*
 * Scores a cross-section model against the user's measured values and ties the abrasion-ablation
 * model to the program's shared settings. ComputeCrossSectionFit asks the model for a value per
 * candidate nucleus, collects the pairs with two positive values in local and total sums, and
 * copies both into the box at the end. The model class holds no data of its own: its getters and
 * setters work on globals, so other code that edits those changes what it returns. Setters just
 * store a number; Recompute starts the calculation.
 */
#include "app/cross_section_fit.h"

#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "engine/setting_descriptions.h"
#include "foundation/user_cross_sections.h"
#include "plot/plot_content.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/chi_square_sums.h"
#include "reactions/production_cross_section.h"

namespace zefa {
namespace {

constexpr double kSmallest = 1e-50;

// Turns values under 1e-50, negatives included, into an exact zero, so 1e-60 counts as no cross
// section while 1e-50 itself passes.
double AtLeastSmallest(double value) { return value < kSmallest ? 0.0 : value; }

}  // namespace

int ComputeCrossSectionFit(chi2_box& box, const CSfile& data, int mechanism, const CrossSectionFitLine& line,
                           ExcitationFitModel& model) {
  box = chi2_box();
  // A stop left over from an earlier run would otherwise end both loops at once.
  gAbortCalculation = 0;
  ChartAxes axes{line.firstKind, line.secondKind, -300, 300};
  FindChartAxisRange(axes, line.value, 0, false);
  const int lowestZ = model.LowestZ();

  ChiSquareSums local;
  for (int step = axes.lowerBound; step < axes.upperBound && !gAbortCalculation; ++step) {
    const int code = NucleusCodeFromAxes(line.firstKind, line.secondKind, line.value, step);
    // -777 marks a step to pass over and must be caught before the code is split at the thousands,
    // where 50070 gives 50 and 70.
    if (code == -777) continue;
    const Celement nucleus(code / 1000, code % 1000);
    if (nucleus.GetZ() < lowestZ) continue;
    const double measured = AtLeastSmallest(data.FindCrossSection(nucleus, mechanism));
    const double computed = AtLeastSmallest(model.CrossSection(nucleus.GetA(), nucleus.GetZ()));
    if (measured > 0 && computed > 0) local.Add(computed, measured);
  }
  if (gAbortCalculation) return 1;

  ChiSquareSums total;
  // With the flag at 0 total stays empty, and the test on total.count below then leaves the box
  // clear even if local holds pairs.
  if (data.showChi2 != 0) {
    for (int i = 0, n = data.Count(-1, 0); i < n && !gAbortCalculation; ++i) {
      const double measured = data.GetCrossSection(i);
      if (measured <= 0 || data.GetMechanism(i) != mechanism || data.GetZ(i) < lowestZ) continue;
      const double computed = model.CrossSection(data.GetZ(i) + data.GetN(i), data.GetZ(i));
      if (computed >= kSmallest) total.Add(computed, measured);
    }
  }
  if (!gAbortCalculation && total.count > 0)
    box.Set(nullptr, local.count, total.count, local.chi2, total.chi2, local.MeanLod(), total.MeanLod());
  return 1;
}

// Without a fragmentation object the answer is 0, which the fit treats as a nucleus with no model
// value.
double AbrasionAblationFitModel::CrossSection(int A, int Z) {
  return gAbraAblaFragmentation ? gAbraAblaFragmentation->GetCrossSection(A, Z) : 0.0;
}

int AbrasionAblationFitModel::LowestZ() const { return gAbrasionAblationLastZ; }

double AbrasionAblationFitModel::MeanEnergy() const { return gPrefragmentSettings.energyByAbradedMass[1]; }

double AbrasionAblationFitModel::Width() const { return gPrefragmentSettings.widthByAbradedMass[1]; }

void AbrasionAblationFitModel::SetExcitation(double meanEnergy, double width) {
  gPrefragmentSettings.energyByAbradedMass[1] = meanEnergy;
  gPrefragmentSettings.widthByAbradedMass[1] = width;
}

namespace {

// Expects 0 to 7: index 4 gives widthByAbradedMass[1], the number Width() returns. Returning a
// reference lets Parameter and SetParameter share one mapping.
double& AbrasionAblationParameterField(int index) {
  if (index < 3) return gPrefragmentSettings.energyByAbradedMass[index];
  if (index < 6) return gPrefragmentSettings.widthByAbradedMass[index - 3];
  return index == 6 ? gExcitationModelOptions.abrasionFactor : gFireballSettings.thermalizationTime;
}

}  // namespace

double AbrasionAblationFitModel::Parameter(int index) const { return AbrasionAblationParameterField(index); }

void AbrasionAblationFitModel::SetParameter(int index, double value) { AbrasionAblationParameterField(index) = value; }

void AbrasionAblationFitModel::Recompute() {
  if (gProjectile == nullptr) return;
  // The returned value is dropped; the call is made for the calculation it starts.
  EPAX().CrossSection(gProjectile->GetZ(), gProjectile->GetA() - 1, kAbrasionAblation, true);
}

std::string AbrasionAblationFitModel::ReactionText() const {
  std::string text = gProjectile != nullptr ? gProjectile->GetText(1) : std::string();
  if (gTargetBlock != nullptr) text += " + " + gTargetBlock->Material().GetText(0);
  return text;
}

std::string AbrasionAblationFitModel::MethodText() const {
  return ExcitationMethodText(gExcitationModelOptions.method, &gPrefragmentSettings,
                              gFireballSettings.thermalization != 0, gExcitationModelOptions.limitTemperature != 0);
}

}  // namespace zefa
