/*
 * Asks for a plot type and range, turns the answers into a request, computes the curves behind a
 * progress display and lays them out in a graph window. PlotCrossSections picks the path by
 * mechanism: fission goes to its own command, while projectile fragmentation and fusion residues
 * at a fixed energy end in ShowCrossSectionPlot. That function keeps the order of window,
 * calculation, layout and notes, and deletes the window when the calculation is stopped. Global
 * settings carry the mechanism, the choice of a chart and the abort flag between the steps.
 */
#include "commands/cross_section_plot_command.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "commands/fission_cross_section_plot.h"
#include "commands/fusion_excitation_command.h"
#include "commands/nuclear_property_window.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/fusion_plot_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kFragmentationMethodCount = 6;
// An abrasion-ablation run started by a point asks for its range down to this Z.
constexpr int kCrossSectionPlotLastZ = 130;
constexpr const char* kCrossSectionAxisTitle = "Cross Section (mb)";

bool UserFileListed(int mechanism) {
  return gUserCrossSections != nullptr && gOptions->CrossSectionFitFile == 1 &&
         gUserCrossSections->Count(mechanism) > 0;
}

// The abrasion-ablation range questions of the points, set for the computation only.
class CrossSectionPlotScope {
 public:
  CrossSectionPlotScope() : lastZ_(gAbrasionAblationLastZ) {
    gAbrasionAblationLastZ = kCrossSectionPlotLastZ;
    gAbrasionAblationRangeMode = 2;
  }
  ~CrossSectionPlotScope() {
    // The mode becomes 1 whatever it was before. The last Z goes back to its earlier value only in
    // an unattended run; otherwise kCrossSectionPlotLastZ stays set.
    gAbrasionAblationRangeMode = 1;
    if (gUnattendedRun != 0) gAbrasionAblationLastZ = lastZ_;
  }
  CrossSectionPlotScope(const CrossSectionPlotScope&) = delete;
  CrossSectionPlotScope& operator=(const CrossSectionPlotScope&) = delete;

 private:
  int lastZ_;
};

// The three lists run in parallel. Pointers and names refer into curves, so the vector must not
// grow or be destroyed while they are in use.
std::vector<distribution*> Pointers(std::vector<CrossSectionCurve>& curves, std::vector<const char*>& names,
                                    std::vector<double>& weights) {
  std::vector<distribution*> pointers;
  for (CrossSectionCurve& curve : curves) {
    pointers.push_back(&curve.values);
    names.push_back(curve.label.c_str());
    weights.push_back(curve.weight);
  }
  return pointers;
}

void SetCurvesOf(TMyPlot& plot, std::vector<CrossSectionCurve>& curves) {
  std::vector<const char*> names;
  std::vector<double> weights;
  std::vector<distribution*> pointers = Pointers(curves, names, weights);
  plot.SetCurves(static_cast<int>(pointers.size()), pointers.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawSimpleLine, true);
}

void SetUserErrors(TMyPlot& plot, const std::vector<CrossSectionCurve>& curves) {
  // The plot keeps only curves of positive weight, in their order.
  int shown = 0;
  for (const CrossSectionCurve& curve : curves) {
    // Weights 5, 0 and 2 put the third curve at plot index 1.
    if (!(curve.weight > 0)) continue;
    if (!curve.errors.empty()) {
      distribution errors(curve.values);
      errors.SetValues(curve.errors.data());
      plot.SetCurveSecondary(shown, &errors);
    }
    ++shown;
  }
}

void SetChiSquareBox(TMyPlot& plot, const CrossSectionPlotData& data) {
  if (!data.compared) return;
  plot.SetChi2Box("CS file versus AA-\"ZefFus\"", data.curvePoints.count, data.entries.count, data.curvePoints.chi2,
                  data.entries.chi2, data.curvePoints.MeanLod(), data.entries.MeanLod());
}

// Only kFixedEnergy lets the caller go on to the cross-section plot; after kExcitationFunction the
// plotting has been done already.
enum class FusionPlotAnswer { kCancel, kFixedEnergy, kExcitationFunction };

// The fusion dialog from the setting fragment, its energy range from the
// barriers of the beam on the target's fusion component (centre of mass); the
// direct-fusion flag presets the excitation function of the residue. The
// excitation function is plotted here.
FusionPlotAnswer AskFusionPlot(QWidget* parent, bool directFusion, PlotTypeChoice& type, PlotRangeChoice& range) {
  ModelPlotValues values = FusionEnergyRangePreset();
  range.energyDependence = range.residualFunction = directFusion ? 1 : 0;
  // The dialog works on its own residue, and gSelectedNucleus takes it over only once an
  // excitation function is accepted.
  Creglage residue(*gSettingNucleus);
  if (ui::TFusionPlotDlg(parent, residue, type, range, values).Execute() != kIdOk) return FusionPlotAnswer::kCancel;
  if (range.energyDependence == 0 && range.residualFunction == 0) return FusionPlotAnswer::kFixedEnergy;
  gSelectedNucleus->SetNucleus(residue);
  PlotExcitationFunctionOfAnswers(parent, range, values, residue);
  return FusionPlotAnswer::kExcitationFunction;
}

}  // namespace

CrossSectionPlotRequest CrossSectionRequestOf(const PlotTypeChoice& type, const PlotRangeChoice& range, int mechanism) {
  CrossSectionPlotRequest request;
  request.fixedKind = type.type;
  request.axisKind = type.axis;
  request.first = range.lower;
  request.last = range.upper;
  request.parity = range.parity;
  request.mechanism = mechanism;
  request.method = range.method;
  request.methods = mechanism == kProjectileFragmentation ? kFragmentationMethodCount : 1;
  // The user file takes the entry after the models. For fragmentation userMethod becomes 6 and
  // methods 7, so the choice 7 compares all; for other mechanisms they are 1 and 2.
  if (UserFileListed(mechanism)) request.userMethod = request.methods++;
  request.chart = gTwoDimensionalPlot != 0;
  return request;
}

void SetCrossSectionPlot(TMyPlot& plot, CrossSectionPlotData& data, const CrossSectionPlotRequest& request,
                         int referenceZ, int referenceN) {
  // Normalised copies serve the axes and markers, while request.fixedKind keeps the plot type,
  // which the choice of layout and the summary title still need.
  int fixedKind = request.fixedKind, axisKind = request.axisKind;
  NormalizeChartAxes(fixedKind, axisKind);
  int referenceFixed = 0, referenceX = 0;
  AxisValuesOfNucleus(referenceZ, referenceN, fixedKind, axisKind, true, referenceFixed, referenceX);
  plot.SetUnit(request.differential ? "mb/E" : "mb");
  if (request.chart) {
    ValueSpan fixed{1e50, -1e50}, x{1e50, -1e50};
    for (const PropertyCell& cell : data.cells) fixed.Take(cell.fixed), x.Take(cell.x);
    if (request.mechanism == kCoulombFission) {
      // From the light end of the chart up to the beam.
      constexpr double kLightestFixed[] = {2, 2, 2, -10, -70};
      // The table has five entries, so the clamp to 0 to 4 bounds the index. The frame ends one
      // past the beam's value and replaces the span of the cells.
      fixed = {kLightestFixed[std::clamp(fixedKind, 0, 4)], referenceFixed + 1.0};
      x = {2, referenceX + 1.0};
    }
    // The margin of 0.4 leaves room around the outer cells: 20 to 30 is drawn from 19.6 to 30.4.
    plot.SetLayout(0, 1000, 900, 0, 2, fixed.low - 0.4, fixed.high + 0.4, x.low - 0.4, x.high + 0.4, false, true,
                   false);
    SetPropertyCells(plot, data.cells, kPlotChart, true);
    plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], gChartAxisTitles[axisKind]);
    plot.SetYMarker(0.5, referenceX);
    plot.SetChartAxes(fixedKind, axisKind);
    plot.BuildChartCells(fixedKind, axisKind);
    plot.ToggleSizeRectangles();
    plot.SetXMarker(0.5, referenceFixed);
    plot.ComputeColourScale();
    return;
  }
  if (request.fixedKind > kLastLinePlotType) {
    const bool ratio = request.fixedKind == kPlotMeanNoverZ;
    const double first = data.summaries.empty() ? 0 : data.summaries.front().values.GetXmin();
    const double last = data.summaries.empty() ? 1 : data.summaries.front().values.GetXmax();
    // The span holds positive values only, so 0.9 times the lowest sum stays above 0, as 9 for 10;
    // a lowest ratio of 1.2 gives 1.1.
    const double low = ratio ? data.summaryValue.low - 0.1 : 0.9 * data.summaryValue.low;
    plot.SetLayout(0, 1000, 1000, 0, 1, first - 0.4, last + 0.6, low, data.summaryValue.high, !ratio, true, false);
    SetCurvesOf(plot, data.summaries);
    const char* unit = ratio ? "" : request.differential ? " [mb/MeV]" : " [mb]";
    plot.SetAxisTitles(gChartAxisTitles[fixedKind], (std::string(gChartAxisTitles[request.fixedKind]) + unit).c_str());
    plot.SetXMarker(0.5, referenceFixed);
    return;
  }
  // These limits were gathered in mb before the curves were normalised, and x covers just the
  // points with a positive value.
  plot.SetLayout(0, 1000, 1000, 0, 0, data.x.low - 0.4, data.x.high + 0.6, 0.9 * data.crossSection.low,
                 1.01 * data.crossSection.high, true, true, false);
  SetCurvesOf(plot, data.curves);
  plot.SetAxisTitles(gChartAxisTitles[axisKind], request.differential ? "d(CS)/d(E) [mb/MeV]" : kCrossSectionAxisTitle);
  // Must follow SetCurvesOf, because the errors are attached by the index a curve has in the plot.
  SetUserErrors(plot, data.curves);
  SetChiSquareBox(plot, data);
  plot.SetXMarker(0.5, referenceX);
}

// Needs a gProjectile, or a fusion compound for the fusion mechanisms, since the reference nucleus
// is dereferenced for the markers. Returns null after a stop, otherwise the window, already shown.
TGraph* ShowCrossSectionPlot(QWidget* parent, const CrossSectionPlotRequest& request, const CrossSectionModel& model,
                             const std::string& title, const CrossSectionNoteMaker& makeNotes) {
  auto* graph = new TGraph(parent, request.chart ? kPlotChart : kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(title.c_str());
  graph->StartProgress();
  CSfile* userFile = request.userMethod >= 0 ? gUserCrossSections : nullptr;
  // The lambda ends the scope object with the calculation, so the abrasion-ablation range settings
  // are reset before the window is finished or deleted.
  CrossSectionPlotData data = [&] {
    const CrossSectionPlotScope scope;
    return BuildCrossSectionPlot(request, model, userFile, [graph](int percent) { graph->SetProgress(percent); });
  }();
  graph->StopProgress();
  if (data.aborted) {
    delete graph;
    // An unattended run keeps the flag set after the stop; an interactive one starts afresh.
    if (gUnattendedRun == 0) gAbortCalculation = 0;
    return nullptr;
  }
  graph->CreatePlots(1, false);
  const Celement* reference = gProjectile;
  const bool fusion = request.mechanism == kFusionResidue || request.mechanism == kFusionFission;
  // Fusion markers refer to the compound nucleus when there is one, not to the beam.
  if (fusion && gFusionCompound != nullptr) reference = gFusionCompound;
  SetCrossSectionPlot(graph->Plot(0), data, request, reference->GetZ(), reference->GetN());
  if (request.chart) graph->EnableBackgroundTool();
  const std::array<std::string, 3> notes = makeNotes(request, userFile);
  for (int i = 0; i < 3; ++i)
    if (!notes[i].empty()) graph->SetNote(notes[i].c_str(), i);
  return graph;
}

TGraph* PlotCrossSections(QWidget* parent, bool directFusion) {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == kTwoBodyReaction || gProjectile == nullptr || gSettingNucleus == nullptr) return nullptr;
  // The range test relies on the fission constants lying together from kFusionFission to
  // kAbrasionFissionHigh.
  if (mechanism >= kFusionFission && mechanism <= kAbrasionFissionHigh)
    return PlotFissionCrossSections(parent, directFusion);
  if (mechanism != kProjectileFragmentation && mechanism != kFusionResidue) {
    User().MessageBox(Format("The cross-section plots are not drawn for %s.", gMechanismNames[mechanism]),
                      "Cross Section distributions", mb::kOk | mb::kIconInformation);
    return nullptr;
  }
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (mechanism == kFusionResidue) {
    // Null here covers both a cancelled dialog and an excitation function that AskFusionPlot has
    // already plotted.
    if (AskFusionPlot(parent, directFusion, type, range) != FusionPlotAnswer::kFixedEnergy) return nullptr;
  } else if (ui::TPlotCSnewDlg(parent, type, range, mechanism).Execute() != kIdOk) {
    return nullptr;
  }
  // Has to come before CrossSectionRequestOf, which reads the flag into request.chart; an
  // unattended run thus gets curves and not a chart.
  if (gUnattendedRun != 0) gTwoDimensionalPlot = 0;
  const CrossSectionModel model = [](const Celement& nucleus, int method) {
    return EPAX().CrossSectionOf(nucleus, method, true);
  };
  return ShowCrossSectionPlot(parent, CrossSectionRequestOf(type, range, mechanism), model,
                              Format(" Cross sections (%s)", gMechanismNames[mechanism]), CrossSectionNotes);
}

}  // namespace zefa
