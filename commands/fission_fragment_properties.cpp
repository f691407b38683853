/*
 * Computes properties of fission fragments, such as kinetic energy, excitation or emitted
 * nucleons, along lines of the nuclear chart. FissionPropertySource hides the fission model behind
 * simple queries, and FissionPropertyAt asks each model of a region for a value and its weight and
 * adds them up. BuildFissionPropertyPlot walks regions, lines and nuclei in that order to fill one
 * curve per line. For summary plots it then reduces each curve to one weighted mean, which relies
 * on the curves being stored in exactly that order.
 */
#include "commands/fission_fragment_properties.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/fission_fragment_yields.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_kinematics.h"

namespace zefa {
namespace {

// Velocities come out in cm/ns: a beta of 0.1 is about 3.0 cm/ns.
constexpr double kSpeedOfLightCmPerNs = 29.9792458;
// Anything smaller, negative values included, is set to 0 and leaves the average.
constexpr double kSmallestPropertyValue = 1e-50;
// Floor for the charge change. It keeps a nucleus that emits only neutrons above
// kSmallestPropertyValue, so its cross section still counts in the mean.
constexpr double kSmallestChargeChange = 1e-9;
constexpr double kSmallestSummedCrossSection = 1e-20;
constexpr int kFissionFragmentTest = 3;

// Adapts a FissionCS to the property queries. It holds a reference, so the model must outlive the
// source.
class FissionModelSource : public FissionPropertySource {
 public:
  FissionModelSource(FissionCS& model, double beamEnergy) : model_(model), beamEnergy_(beamEnergy) {}

  double FinalCrossSection(int z, int n) override { return model_.FragmentCrossSection(z, n, false); }
  double ExcitedYield(int z, int n) override { return MatrixValue(model_.GetExcitedFragmentYields(), z, n); }
  void PairExcitation(const Celement& fragment, double& own, double& partner) override {
    model_.FragmentPairExcitation(fragment, own, partner);
  }
  bool Kinematics(const Celement& finalFragment, Celement& partner, double& energy, double& partnerEnergy) override {
    Celement primary;
    double primaryExcitation = 0, partnerExcitation = 0;
    // A result above 0 means the breakup is possible. The primary fragment and both excitation
    // energies are needed for the call but not passed on.
    return FissionFragmentKinematics(finalFragment, beamEnergy_, model_.GetExcitationEnergy(), primary, partner,
                                     primaryExcitation, partnerExcitation, energy, partnerEnergy, model_, false) > 0;
  }
  double NucleonsIn(const Celement& finalFragment) override { return model_.MeanEvaporatedNucleons(finalFragment); }
  double NeutronsIn(const Celement& finalFragment) override { return model_.MeanEvaporatedNeutrons(finalFragment); }
  double NucleonsOut(int z, int n) override { return MatrixValue(model_.GetEmittedNucleonsOut(), z, n); }
  double NeutronsOut(int z, int n) override { return MatrixValue(model_.GetEmittedNeutronsOut(), z, n); }
  const Celement& Fissile() const override { return model_; }
  double FissileCrossSection() const override { return model_.GetCrossSection(); }
  double Excitation() const override { return model_.GetExcitationEnergy(); }

 private:
  static double MatrixValue(const FissionCSmatrix* matrix, int z, int n) {
    // A matrix the model does not have reads as 0.
    return matrix != nullptr ? matrix->Get(z, n, true) : 0.0;
  }

  FissionCS& model_;
  double beamEnergy_;
};

// The kinetic energy or velocity of a final fragment (or, with both, of its
// final partner); c and v become 0 when the breakup is closed or the partner
// has no final cross section.
void KinematicValue(int item, bool both, const Celement& fragment, FissionPropertySource& model, double& c, double& v) {
  Celement partner;
  double energy = 0, partnerEnergy = 0;
  if (!model.Kinematics(fragment, partner, energy, partnerEnergy)) {
    c = v = 0;
    return;
  }
  // The energy is per nucleon, so A 100 at 0.8 MeV per nucleon carries 80 MeV.
  double kinetic = fragment.GetA() * energy;
  double velocity = VelocityOfEnergyPerNucleon(energy);
  if (both) {
    // The partner arrives before its emission. The mean nucleon loss is rounded and taken wholly
    // from the neutrons: a loss of 2.6 turns N 82 into 79 with Z unchanged.
    const int emitted = static_cast<int>(std::lround(model.NucleonsOut(partner.GetZ(), partner.GetN())));
    const Celement finalPartner(partner.GetZ(), partner.GetN() - emitted);
    if (model.FinalCrossSection(finalPartner.GetZ(), finalPartner.GetN()) <= 0) {
      c = v = 0;
      return;
    }
    // The two items differ here: kinetic energies are added, while the partner's velocity replaces
    // the fragment's.
    kinetic += finalPartner.GetA() * partnerEnergy;
    velocity = VelocityOfEnergyPerNucleon(partnerEnergy);
  }
  v = item == kFissionItemVelocity ? velocity : kinetic;
}

// dA, dN or dZ of the item for a nucleus.
double EmittedValue(int item, const Celement& nucleus, FissionPropertySource& model) {
  // The "in" items look back from a final fragment to what was emitted on the way to it; the "out"
  // items look forward from an excited one.
  const bool in = item <= kFissionItemChargeIn;
  const double dA = in ? model.NucleonsIn(nucleus) : model.NucleonsOut(nucleus.GetZ(), nucleus.GetN());
  const double dN = in ? model.NeutronsIn(nucleus) : model.NeutronsOut(nucleus.GetZ(), nucleus.GetN());
  // Works only while the item numbers run dA, dN, dZ for "in" and then again for "out". The fifth
  // of the six has offset 4, and 4 % 3 = 1 selects dN.
  switch ((item - kFissionItemNucleonsIn) % 3) {
    case 0:
      return dA;
    case 1:
      return dN;
    default:
      return std::max(dA - dN, kSmallestChargeChange);
  }
}

// With both fragments the partner's value is added; the partner of a final
// fragment is that of its excited state.
double EmissionValue(int item, bool both, const Celement& fragment, FissionPropertySource& model) {
  double v = EmittedValue(item, fragment, model);
  // A negative value is passed up unchanged, and FissionPropertyAt turns it into 0.
  if (!both || v < 0) return v;
  Celement excited = fragment;
  // Adds the emitted nucleons back to a final fragment. With Z 50, A 130, dA 3.2 and dN 3.0, dZ is
  // 0.2 and rounds to 0, so the excited state is Z 50, A 133. For "out" items the fragment is
  // already the excited one.
  if (item <= kFissionItemChargeIn) {
    const double dA = model.NucleonsIn(fragment);
    const double dZ = std::max(dA - model.NeutronsIn(fragment), kSmallestChargeChange);
    const int Z = fragment.GetZ() + static_cast<int>(std::lround(dZ));
    const int A = fragment.GetA() + static_cast<int>(std::lround(dA));
    excited = Celement(Z, A - Z);
  }
  const Celement& fissile = model.Fissile();
  // Charge and neutrons are conserved at scission: a fissile nucleus of Z 92, N 144 less Z 50, N
  // 83 leaves Z 42, N 61.
  const Celement partner(fissile.GetZ() - excited.GetZ(), fissile.GetN() - excited.GetN());
  return v + EmittedValue(item, partner, model);
}

std::vector<int> FissionFixedValues(const ChartLines& lines) {
  const AxisRange range{lines.first, lines.last, 0, lines.parity};
  // Sized by the count first, with a negative count taken as 0, then cut to the number of values
  // really listed.
  std::vector<int> values(std::max(AxisValueCount(range), 0));
  values.resize(ListAxisValues(range, values.data(), 1));
  return values;
}

distribution FissionCurveGrid(const ChartLines& lines, int fixed, const char* unit) {
  ChartAxes axes{lines.fixedKind, lines.axisKind, 0, 0};
  FindChartAxisRange(axes, fixed, kFissionFragmentTest, false);
  const bool found = axes.upperBound > axes.lowerBound;
  // The upper bound is exclusive: bounds 60 and 71 give 10 intervals with points from 60 to 70. A
  // line with no nuclei or just one still gets one interval, so the grid never has zero width.
  const int first = found ? axes.lowerBound : 0;
  const int intervals = found ? std::max(axes.upperBound - 1 - first, 1) : 1;
  return distribution(first, first + intervals, intervals, unit, "CS fit");
}

std::string RegionLabel(std::string label, const FissionPropertyRegion& region) {
  return region.name.empty() ? label : label + " " + region.name;
}

}  // namespace

// Indexed by item number, so the rows must stay in the order of the item constants.
const std::array<FissionPropertyItemRow, kFissionPropertyItemCount> kFissionPropertyItems = {{
    {"Kinetic Energy of fragment(s)", "KinEn", "MeV"},
    {"Velocity of final fragment (CMS)", "V", "cm/ns"},
    {"Excitation Energy of fragment(s)", "E*", "MeV"},
    {"Number of emitted nucleons (dA_in)", "dA_in", "nucl"},
    {"Number of emitted neutrons (dN_in)", "dN_in", "neut"},
    {"Charge change (dZ_in)", "dZ_in", "dZ"},
    {"Number of emitted nucleons from excited fragment (dA_out)", "dA_out", "nucl"},
    {"Number of emitted neutrons from excited fragment (dN_out)", "dN_out", "neut"},
    {"Charge change of excited fragment (dZ_out)", "dZ_out", "dZ"},
}};

// These items are weighted by the excited-fragment yield, the others by the final cross section.
bool IsExcitedFragmentItem(int item) { return item == kFissionItemExcitation || item >= kFissionItemNucleonsOut; }

double VelocityOfEnergyPerNucleon(double energy) { return kSpeedOfLightCmPerNs * BetaFromEnergy(energy); }

std::unique_ptr<FissionPropertySource> FissionModelPropertySource(FissionCS& model, double beamEnergy) {
  // The returned source refers to the model and does not keep it alive.
  return std::make_unique<FissionModelSource>(model, beamEnergy);
}

FissionPropertySums FissionPropertyAt(int item, bool both, const Celement& fragment,
                                      const std::vector<FissionPropertySource*>& models) {
  // Collects value times weight and the weight separately. Values 80 and 90 with weights 2 and 1
  // give 250 and 3, a mean of 83.3.
  FissionPropertySums sums;
  const int z = fragment.GetZ(), n = fragment.GetN();
  for (FissionPropertySource* model : models) {
    double c = IsExcitedFragmentItem(item) ? model->ExcitedYield(z, n) : model->FinalCrossSection(z, n);
    double v = 0;
    if (item == kFissionItemExcitation) {
      double own = 0, partner = 0;
      model->PairExcitation(fragment, own, partner);
      // A negative own excitation is kept without the partner's share, so that it is dropped below
      // instead of being hidden by the sum.
      v = both && own >= 0 ? own + partner : own;
    } else if (item <= kFissionItemVelocity) {
      // Takes c by reference because a closed breakup also has to remove the weight.
      if (c > 0) KinematicValue(item, both, fragment, *model, c, v);
    } else {
      v = EmissionValue(item, both, fragment, *model);
    }
    if (v < kSmallestPropertyValue) v = 0;
    sums.weighted += v * c;
    // A model without a value adds no weight, so it does not pull the mean down.
    if (v > 0) sums.crossSection += c;
  }
  return sums;
}

FissionPropertyData BuildFissionPropertyPlot(const FissionPropertyRequest& request, const PropertyProgress& progress) {
  FissionPropertyData data;
  const FissionPropertyItemRow& row = kFissionPropertyItems[std::clamp(request.item, 0, kFissionPropertyItemCount - 1)];
  const bool summary = request.fixedKind > kLastLinePlotType;
  const std::vector<int> values = FissionFixedValues(request);
  const std::size_t count = values.size() * request.regions.size();
  gAbortCalculation = 0;
  for (const FissionPropertyRegion& region : request.regions) {
    for (int fixed : values) {
      // A stop is acted on between curves: the curve being computed is completed first, and the
      // remaining ones are not started.
      if (data.aborted) return data;
      if (progress && count > 0) progress(static_cast<int>(data.curves.size() * 100 / count));
      const distribution grid = FissionCurveGrid(request, fixed, row.unit);
      // The reference stays valid only until the next curve is appended, so it must not be used
      // beyond this pass.
      FissionPropertyCurve& curve = data.curves.emplace_back(FissionPropertyCurve{
          grid, grid, RegionLabel(Format("%s=%d", gChartAxisSymbols[request.fixedKind], fixed), region), 1});
      // A grid of N intervals has N + 1 points, hence the inclusive limit.
      for (int j = 0; j <= curve.values.GetN(); ++j) {
        const int x = static_cast<int>(curve.values.GetXmin()) + j;
        const int code = NucleusCodeFromAxes(request.fixedKind, request.axisKind, fixed, x);
        if (code == kAbsent) continue;
        // Resets only the range mode; the loop itself stops through gAbortCalculation, tested
        // after the curve.
        if (EscapePressed()) gAbrasionAblationRangeMode = 0;
        Celement fragment;
        fragment.SetFromZNCode(code);
        FissionPropertySums sums = FissionPropertyAt(request.item, request.both, fragment, region.models);
        if (sums.crossSection <= 1e-99) sums = {};
        // Summaries keep the undivided sum so that the weights survive until the whole line is
        // added up. Values 80 and 100 with cross sections 3 and 1 then give 340 / 4 = 85, not 90.
        const double point =
            summary ? sums.weighted : (sums.crossSection > 1e-100 ? sums.weighted / sums.crossSection : 0.0);
        curve.values.PutValue(j, point);
        curve.crossSections.PutValue(j, sums.crossSection);
        const bool counts = request.item > kFissionItemVelocity || sums.crossSection > 0;
        if (point > 0 && counts) {
          data.value.Take(point);
          data.x.Take(x);
          if (request.chart && sums.crossSection > 0) data.cells.push_back({double(fixed), double(x), point});
        }
      }
      if (gAbortCalculation) data.aborted = true;
      // Only line plots are trimmed and scaled. Scaled curves would spoil the sums that the
      // summaries take from them.
      if (!summary) {
        curve.values.TrimZeroEnds();
        curve.weight = curve.values.NormalizeToMax(true);
      }
    }
  }
  if (!summary || values.empty()) return data;
  // Per region: the weighted sum over each line by its summed cross section.
  double threshold = kSmallestSummedCrossSection;
  // For kinetic energy and velocity, a line must exceed a share of the fissile cross section of
  // the last region's last model: 2000 mb and a share of 0.001 ask for more than 2 mb.
  if (request.item <= kFissionItemVelocity && !request.regions.empty() && !request.regions.back().models.empty())
    threshold = request.regions.back().models.back()->FissileCrossSection() * request.crossSectionShare;
  // With a parity choice the fixed values go in twos: 50, 52, 54 span 4, which makes 2 intervals
  // and 3 points, so point v belongs to values[v]. A single value gets one interval.
  const int step = request.parity > 0 ? 2 : 1;
  const int intervals = std::max(values.back() - values.front(), step);
  for (std::size_t r = 0; r < request.regions.size(); ++r) {
    const distribution grid(values.front(), values.front() + intervals, intervals / step, row.unit, "CS2 fit");
    FissionPropertyCurve& line = data.summaries.emplace_back(
        FissionPropertyCurve{grid, grid, RegionLabel(Format("<%s>", row.shortName), request.regions[r]), 1});
    for (std::size_t v = 0; v < values.size(); ++v) {
      // Curves lie region by region with one per fixed value: with 5 values, region 1 and value 2
      // is curve 7. The early return on a stop ensures that all of them exist here.
      const FissionPropertyCurve& curve = data.curves[r * values.size() + v];
      const double crossSection = curve.crossSections.Sum();
      const double value = crossSection > threshold ? curve.values.Sum() / crossSection : 0.0;
      line.values.PutValue(static_cast<int>(v), value);
      if (value > 0) data.summaryValue.Take(value);
    }
    line.values.TrimZeroEnds();
  }
  return data;
}

std::string FissionPropertyChartAxisTitle(const char* axisTitle, int item) {
  return Format("%s   -- %s --", axisTitle, item >= kFissionItemNucleonsOut ? "excited" : "final");
}

const char* FissionFragmentModeText(int item, bool both) {
  if (!both) return "just ONE fragment";
  // Matches KinematicValue, which gives the partner's velocity alone and not a sum.
  return item == kFissionItemVelocity ? "velocity of CONJUGATED fragment" : "sum of BOTH fragments";
}

}  // namespace zefa
