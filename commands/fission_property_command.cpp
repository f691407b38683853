/*
 * Turns the dialog's answers into a request, wraps the cached fission models as property sources
 * and draws what BuildFissionPropertyPlot computes from them. The order matters: the models are
 * built first, the sources then refer to them, and the plot is filled only after the computation
 * has run through. gAbortCalculation is shared with the model code, so it is cleared before the
 * build, after an interrupted build and after the computation. The drawing part chooses between a
 * chart, summary curves per line and ordinary curves along a line.
 */
#include "commands/fission_property_command.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beamline/matter_blocks.h"
#include "commands/fission_plot_request.h"
#include "commands/nuclear_property_window.h"
#include "commands/temporary_coulomb_fission_model.h"
#include "deexcitation/fission_fragment_yields.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/graph_window.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Property plots run abrasion-ablation questions down to this Z.
constexpr int kFissionPropertyLastZ = 130;
// The fragment whose request builds a region's model.
const Celement kModelBuildingFragment(10, 10);

// The default stands for the three abrasion-fission mechanisms; the caller has already rejected
// everything outside the fission range.
int PropertyDialogOf(int mechanism) {
  switch (mechanism) {
    case kCoulombFission:
      return kCoulombFissionPropertyRequest;
    case kFusionFission:
      return kFusionFissionPropertyRequest;
    default:
      return kAbrasionFissionPropertyRequest;
  }
}

// The models of the plot built; false when a build was interrupted.
bool BuildFissionModels(int mechanism, const std::vector<FissionRegionChoice>& regions) {
  if (mechanism == kCoulombFission) {
    // The returned cross section is dropped: the request is made for the model it leaves in the
    // cache. Half the projectile is the fragment asked for, with integer division, so Z=92, A=238
    // asks for Z=46, A=119.
    EPAX().CrossSection(gProjectile->GetZ() / 2, gProjectile->GetA() / 2, -1, true);
  } else if (mechanism == kFusionFission) {
    PreparedFissionModel(kFusionFission, kModelBuildingFragment);
  } else {
    for (const FissionRegionChoice& region : regions)
      for (int slot : region.members) {
        PreparedFissionModel(kAbrasionFissionLow + slot, kModelBuildingFragment);
        // Checked after each model so that an interruption does not start the build of the next
        // region.
        if (gAbortCalculation) return false;
      }
  }
  return gAbortCalculation == 0;
}

// The slot counts only for abrasion fission, where it indexes the cache by region. The result is
// null both when the mechanism has no cache and when its model has not been built, so callers must
// test it.
FissionCS* ModelOfSlot(int mechanism, int slot) {
  const FissionModelCache* cache =
      mechanism >= kAbrasionFissionLow ? &gAbrasionFissionCS[slot] : FissionModelOfMechanism(mechanism);
  return cache != nullptr ? cache->model.get() : nullptr;
}

std::string ShellsText() {
  const std::array<FissionShell, 2>& s = gOptions->FissionShells;
  // The factor f is printed only for TXE method 1; for the other methods a bare semicolon closes
  // the entry.
  const std::string f = gOptions->FisTXEmethod == 1 ? Format(" (f=%.4f);", gOptions->FisF) : std::string(";");
  return Format("    TXEmethod: %1d%s    Shells: N1={%d,%.2f,%.2f},  N2={%d,%.2f,%.2f}", gOptions->FisTXEmethod,
                f.c_str(), s[0].N, s[0].dU, s[0].C, s[1].N, s[1].dU, s[1].C);
}

std::array<std::string, 3> FissionPropertyNotes(const FissionPropertyRequest& request, int regionChoice,
                                                const FissionCS* single) {
  std::array<std::string, 3> notes;
  notes[0] = Format("--- %s ---      %s + ", FissionFragmentModeText(request.item, request.both),
                    gProjectile->GetText(1).c_str());
  if (const std::optional<Celement> target = TargetNucleus()) notes[0] += target->GetText(0);
  notes[0] += " ->  " + ChartLineNote(request);
  // The model's own text and excitation energy describe a single model, so the two summing choices
  // are tested first and print only their mode. When no single model is passed, the note holds
  // just the shell settings.
  if (regionChoice == kWeightedAverageRegion)
    notes[1] = "\"Average weighted\" mode;";
  else if (regionChoice == kAllListedRegions)
    notes[1] = "ALL modes;";
  else if (single != nullptr)
    notes[1] = Format("%s*   Ex.Energy: %.1f MeV;", single->GetText(0).c_str(), single->GetExcitationEnergy());
  notes[1] += ShellsText();
  notes[2] = Format("Fission =>  Odd-Even corrections: %s;     Post-scission evaporation: %s",
                    gOptions->FisOddEvenCorrections != 0 ? "Yes" : "No",
                    gOptions->FisPostScissionEvaporation != 0 ? "Yes" : "No");
  return notes;
}

// The three arrays run in parallel, one entry per curve, and point into the elements of curves.
// The vector must therefore not grow or shrink between collecting the pointers and handing them to
// the plot.
void SetPropertyCurves(TMyPlot& plot, std::vector<FissionPropertyCurve>& curves) {
  std::vector<distribution*> pointers;
  std::vector<const char*> names;
  std::vector<double> weights;
  for (FissionPropertyCurve& curve : curves) {
    pointers.push_back(&curve.values);
    names.push_back(curve.label.c_str());
    weights.push_back(curve.weight);
  }
  plot.SetCurves(static_cast<int>(pointers.size()), pointers.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawSimpleLine, true);
}

}  // namespace

void SetFissionPropertyPlot(TMyPlot& plot, FissionPropertyData& data, const FissionPropertyRequest& request,
                            int referenceZ, int referenceN) {
  const FissionPropertyItemRow& row = kFissionPropertyItems[request.item];
  int fixedKind = request.fixedKind, axisKind = request.axisKind;
  // Works on copies, because the request's own fixedKind is still needed below to recognise the
  // summary types and to pick the axis title.
  NormalizeChartAxes(fixedKind, axisKind);
  int referenceFixed = 0, referenceX = 0;
  AxisValuesOfNucleus(referenceZ, referenceN, fixedKind, axisKind, true, referenceFixed, referenceX);
  plot.SetUnit(row.unit);
  if (request.chart) {
    // The spans start inverted, so the first cell sets both ends.
    ValueSpan fixed{1e50, -1e50}, x{1e50, -1e50};
    for (const PropertyCell& cell : data.cells) fixed.Take(cell.fixed), x.Take(cell.x);
    if (gOptions->MainMechanism == kCoulombFission) {
      // Coulomb fission gets a window that does not depend on the cells: from a lower bound per
      // axis kind up to one past the reference nucleus. For kind 0 and a reference value of 92
      // this is 2 to 93, drawn as 1.6 to 93.4 with the margins. The clamp keeps the index inside
      // the five entries.
      const double from[] = {2, 2, 2, -10, -70};
      fixed = {from[std::clamp(fixedKind, 0, 4)], referenceFixed + 1.0};
      x = {2, referenceX + 1.0};
    }
    plot.SetLayout(0, 1000, 900, 0, 2, fixed.low - 0.4, fixed.high + 0.4, x.low - 0.4, x.high + 0.4, false, true,
                   false);
    SetPropertyCells(plot, data.cells, kPlotChart, false);
    const std::string xTitle = FissionPropertyChartAxisTitle(gChartAxisTitles[request.fixedKind], request.item);
    const std::string yTitle = FissionPropertyChartAxisTitle(gChartAxisTitles[axisKind], request.item);
    plot.SetAxisTitles(xTitle.c_str(), yTitle.c_str());
    plot.SetYMarker(0.5, referenceX);
    plot.SetChartAxes(fixedKind, axisKind);
    plot.BuildChartCells(fixedKind, axisKind);
    plot.SetXMarker(0.5, referenceFixed);
    plot.ComputeColourScale();
    return;
  }
  if (request.fixedKind > kLastLinePlotType) {
    const double first = request.first, last = request.last;
    // The horizontal axis covers the requested lines, whether or not each gave a point. The lower
    // end of the value axis is held at zero: a lowest value of 0.05 would otherwise start it at
    // -0.05.
    plot.SetLayout(0, 1000, 1000, 0, 1, first - 0.4, last + 0.4, std::max(data.summaryValue.low - 0.1, 0.0),
                   data.summaryValue.high + 0.1, false, true, false);
    SetPropertyCurves(plot, data.summaries);
    const std::string yTitle = Format("<%s> (%s)", row.shortName, row.unit);
    plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], yTitle.c_str());
    plot.SetXMarker(0.5, referenceFixed);
    return;
  }
  // The margins are relative here, so values from 100 to 200 are drawn on an axis from 90 to 202.
  plot.SetLayout(0, 1000, 1000, 0, 0, data.x.low - 0.4, data.x.high + 0.4, 0.9 * data.value.low, 1.01 * data.value.high,
                 false, true, false);
  SetPropertyCurves(plot, data.curves);
  const std::string yTitle = Format("%s (%s)", row.shortName, row.unit);
  plot.SetAxisTitles(gChartAxisTitles[axisKind], yTitle.c_str());
  plot.SetXMarker(0.5, referenceX);
}

TGraph* PlotFissionFragmentProperties(QWidget* parent) {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism < kFusionFission || mechanism > kAbrasionFissionHigh || gProjectile == nullptr ||
      gSettingNucleus == nullptr)
    return nullptr;
  gSelectedNucleus->SetNucleus(*gSettingNucleus);
  FissionPlotRequest asked;
  if (RunFissionPlotDialog(PropertyDialogOf(mechanism), parent, asked) != kIdOk) return nullptr;
  // The item indexes the table of titles and units, so an answer outside it is pulled to the
  // nearest end, for example 12 to 8.
  asked.item = std::clamp(asked.item, 0, kFissionPropertyItemCount - 1);
  if (gUnattendedRun != 0) gTwoDimensionalPlot = 0;

  const bool abrasion = mechanism >= kAbrasionFissionLow;
  // The mode names a region only for abrasion fission; for Coulomb fission it tells whether values
  // were entered by hand. Using 0 for the others gives one unnamed region with slot 0.
  const int regionChoice = abrasion ? asked.mode : 0;
  const std::vector<FissionRegionChoice> regions =
      AbrasionFissionRegionChoices(regionChoice, gOptions->AbrasionFissionRegions);
  // The optional creates the temporary model for Coulomb fission only, yet keeps it alive until
  // the function returns, after the last source has been read.
  std::optional<TemporaryCoulombFissionModel> coulomb;
  if (mechanism == kCoulombFission) {
    const bool byHand = asked.mode == 1;
    coulomb.emplace(byHand ? asked.values.lower : 0.0, byHand ? asked.values.upper : 0.0);
  }
  const ScopedValue<int> lastZ(gAbrasionAblationLastZ, kFissionPropertyLastZ);
  // A flag left over from an earlier calculation would make the build below look interrupted.
  gAbortCalculation = 0;
  if (!BuildFissionModels(mechanism, regions)) {
    gAbortCalculation = 0;
    return nullptr;
  }

  FissionPropertyRequest request;
  request.fixedKind = asked.type.type;
  request.axisKind = asked.type.axis;
  request.first = asked.range.lower;
  request.last = asked.range.upper;
  request.parity = asked.range.parity;
  request.item = asked.item;
  request.both = asked.both != 0;
  request.chart = gTwoDimensionalPlot != 0;
  request.crossSectionShare = gOptions->FisCSTKE;
  // Owns the sources, while the regions hold plain pointers to them. It has to outlive the
  // computation; growing the vector is harmless, as only the owning pointers move and not the
  // sources.
  std::vector<std::unique_ptr<FissionPropertySource>> sources;
  FissionCS* single = nullptr;
  for (const FissionRegionChoice& choice : regions) {
    FissionPropertyRegion& region = request.regions.emplace_back();
    region.name = choice.name;
    for (int slot : choice.members) {
      FissionCS* model = ModelOfSlot(mechanism, abrasion ? slot : 0);
      // A slot without a model is left out, and its region sums the remaining ones.
      if (model == nullptr) continue;
      single = model;
      sources.push_back(FissionModelPropertySource(*model, gProjectile->GetEnergy()));
      region.models.push_back(sources.back().get());
    }
  }

  auto* graph = new TGraph(parent, request.chart ? kPlotChart : kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(kFissionPropertyItems[request.item].title);
  graph->StartProgress();
  // The lambda limits the lifetime of rangeQuestions to the computation, so it has ended before
  // the plot is laid out.
  FissionPropertyData data = [&] {
    const RangeQuestionSeries rangeQuestions;
    return BuildFissionPropertyPlot(request, [graph](int percent) { graph->SetProgress(percent); });
  }();
  graph->StopProgress();
  gAbortCalculation = 0;
  // The window is already on screen at this point, so it has to be deleted before null is
  // returned.
  if (data.aborted) {
    delete graph;
    return nullptr;
  }
  graph->CreatePlots(1, false);
  const Celement* reference = gProjectile;
  // In fusion fission the compound nucleus fissions, so the markers refer to it rather than to the
  // projectile.
  if (mechanism == kFusionFission && gFusionCompound != nullptr) reference = gFusionCompound;
  SetFissionPropertyPlot(graph->Plot(0), data, request, reference->GetZ(), reference->GetN());
  if (request.chart) graph->EnableBackgroundTool();
  // The model is named in the notes only if exactly one region with one slot was plotted;
  // otherwise single would merely be the last one visited.
  const std::array<std::string, 3> notes = FissionPropertyNotes(
      request, regionChoice, regions.size() == 1 && regions[0].members.size() == 1 ? single : nullptr);
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  return graph;
}

}  // namespace zefa
