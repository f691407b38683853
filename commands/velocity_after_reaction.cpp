/*
 * Compares velocity models as curves of fragment velocity over beam velocity. ModelVelocityRatio
 * maps a curve number to its model, and the two builders call it point by point, one along a chart
 * line at fixed energy and the other over energy for one fragment. Some models depend on global
 * state: the Rami option is switched for a single call, and the convolution leaves its result in a
 * global that is read straight away. The last curve is filled by the builders themselves and
 * differs between them.
 */
#include "commands/velocity_after_reaction.h"

#include <algorithm>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "reactions/fragment_velocity.h"
#include "reactions/parallel_momentum.h"
#include "reactions/two_body_tables.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kDegreesPerRadian = 57.2957795130823;
constexpr double kLowestEnergy = 5.0;   // MeV/u
constexpr double kLowestUpperEnergy = 15.0;
constexpr double kLineShift = 0.02;     // keeps coinciding curves apart
// Added to the ratio itself, so the curve in use stays visible where it equals one of the models.
constexpr double kInUseShift = 0.0003;
constexpr double kTwoBodyEnergyShift = 0.0001;

// The numbers are positions in VelocityCurves::curves and must run from 0 without gaps up to
// kVelocityInUseCurve, because the builders loop over them.
enum VelocityCurve : int {
  kCurveBorrel = 0,
  kCurveRami = 1,
  kCurveRamiPrefragment = 2,
  kCurveTwoBody = 3,
  kCurveConvolutionPeak = 4,
  kCurveConvolutionMean = 5,
  kCurveMorrissey = 6,
};

double RatioByModel(const VelocityReaction& reaction, const Celement& fragment, double E, int model) {
  return FragmentVelocityRatioByModel(reaction.projectile, fragment, E, model, false, *reaction.material, false);
}

double RamiRatio(const VelocityReaction& reaction, const Celement& fragment, double E, int prefragment) {
  // The option is switched for this one call and put back on return, so both Rami curves can be
  // drawn whatever the user has chosen.
  const ScopedValue<int> option(gOptions->RamiPrefragment, prefragment);
  return RatioByModel(reaction, fragment, E, kVelocityRami);
}

// Widens the extremes by the value unless it marks a missing nucleus.
void TakeExtremes(VelocityCurves& result, double value) {
  if (value == kAbsentValue) return;
  result.low = std::min(result.low, value);
  result.high = std::max(result.high, value);
}

VelocityCurves EmptyCurves() {
  VelocityCurves result;
  // Room for all curves up front, so emplace_back does not move those already built.
  result.curves.reserve(kVelocityCurveCount);
  return result;
}

}  // namespace

double LabAngleDegrees(double angleXmrad) { return angleXmrad * 0.001 * kDegreesPerRadian; }

std::pair<Celement, Celement> TwoBodyPartners(const VelocityReaction& reaction, const Celement& fragment) {
  const Celement& p = reaction.projectile;
  const Celement& t = reaction.target;
  const int Z = p.GetZ() + t.GetZ() - fragment.GetZ();
  const int N = p.GetN() + t.GetN() - fragment.GetN();
  // With the fallback the two-body ratio no longer depends on the fragment: it becomes that of
  // projectile and target leaving unchanged.
  if (Z < 1 || Z > 130 || N < 0 || N > 200) return {p, t};
  return {fragment, Celement(Z, N)};
}

double ModelVelocityRatio(int curve, const VelocityReaction& reaction, const Celement& fragment, double E) {
  switch (curve) {
    case kCurveBorrel: return RatioByModel(reaction, fragment, E, kVelocityBorrel);
    case kCurveRami: return RamiRatio(reaction, fragment, E, 0);
    case kCurveRamiPrefragment: return RamiRatio(reaction, fragment, E, 1);
    case kCurveTwoBody: {
      const auto [ejectile, residue] = TwoBodyPartners(reaction, fragment);
      return TwoBodyVelocityRatio(E, reaction.projectile, reaction.target, ejectile, residue, reaction.angleLab);
    }
    case kCurveConvolutionPeak:
    case kCurveConvolutionMean:
      // The call is made for its side effect on gMomentumDistributionResult, which must be read
      // before another call overwrites it.
      ParallelMomentumDistribution(fragment, E, -1, 1.0);
      return curve == kCurveConvolutionPeak ? gMomentumDistributionResult.peakVelocityRatio
                                            : gMomentumDistributionResult.meanVelocityRatio;
    case kCurveMorrissey: return RatioByModel(reaction, fragment, E, kVelocityMorrissey);
    // Curve 7 is no model and ends here. TakeExtremes skips this value.
    default: return kAbsentValue;
  }
}

double CentreOfMassVelocityRatio(const VelocityReaction& reaction) {
  const double projectile = reaction.projectile.GetNuclearMass();
  // The centre of mass moves at m1 / (m1 + m2) of the beam velocity, without relativistic terms.
  // The material pointer must not be null.
  return projectile / (projectile + reaction.material->GetMeanAtomicMass());
}

VelocityCurves ChartLineVelocityCurves(const VelocityReaction& reaction, int fixedKind, int runningKind, int fixedValue,
                                       double E, const VelocityProgress& progress) {
  VelocityCurves result = EmptyCurves();
  ChartAxes axes{fixedKind, runningKind, 0, 0};
  FindChartAxisRange(axes, fixedValue, 2, false);
  // No known nuclei on the line: the result has no curves, and low and high keep their starting
  // values, so callers check for empty first.
  if (axes.upperBound <= axes.lowerBound) return result;
  const int lo = axes.lowerBound;
  const int hi = axes.upperBound - 1;
  // The upper bound is exclusive: bounds 30 and 33 give points 30, 31 and 32. With one nucleus the
  // single interval adds a point past it.
  const int intervals = std::max(hi - lo, 1);
  for (int c = 0; c < kVelocityCurveCount; ++c) {
    // This pass fills the first half of the gauge, 0 to 43, and the energy pass the second, 50 to
    // 93.
    if (progress) progress(50 * c / kVelocityCurveCount);
    const bool inUse = c == kVelocityInUseCurve;
    const double shift = inUse ? -kLineShift : kLineShift;
    distribution& curve = result.curves.emplace_back(lo + shift, lo + intervals + shift, intervals, "VV0",
                                                     inUse ? "VV02" : "edin");
    for (int b = 0; b <= intervals; ++b) {
      const int code = NucleusCodeFromAxes(fixedKind, runningKind, fixedValue, lo + b);
      double value = kAbsentValue;
      if (code != kAbsent) {
        Celement fragment;
        fragment.SetFromZNCode(code);
        value = inUse ? FragmentVelocityRatio(reaction.projectile, fragment, E, false) + kInUseShift
                      : ModelVelocityRatio(c, reaction, fragment, E);
      }
      curve.PutValue(b, value);
      TakeExtremes(result, value);
    }
  }
  return result;
}

VelocityCurves EnergyVelocityCurves(const VelocityReaction& reaction, const Celement& fragment, double E,
                                    const VelocityProgress& progress) {
  VelocityCurves result = EmptyCurves();
  const double upper = std::max(kLowestUpperEnergy, E);
  for (int c = 0; c < kVelocityCurveCount; ++c) {
    if (progress) progress(50 + 50 * c / kVelocityCurveCount);
    distribution& curve = result.curves.emplace_back(kLowestEnergy, upper, -1, "VV0", "energy");
    for (int i = 0; i <= curve.GetN(); ++i) {
      // Used as it stands for the last curve, which is therefore flat. The model curves replace it
      // on the next line.
      double value = CentreOfMassVelocityRatio(reaction);
      if (c != kVelocityInUseCurve) value = ModelVelocityRatio(c, reaction, fragment, curve.GetX(i));
      // A small lift of the two-body values, applied in the energy plot and not along the chart
      // line.
      if (c == kCurveTwoBody) value += kTwoBodyEnergyShift;
      curve.PutValue(i, value);
      TakeExtremes(result, value);
    }
  }
  return result;
}

}  // namespace zefa
