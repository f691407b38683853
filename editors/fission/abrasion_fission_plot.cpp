/*
 * Turns the stored abrasion-fission estimate into one plot window of excitation functions.
 * AbrasionFissionCurves copies the curves that exist and appends their sum;
 * PlotAbrasionFissionExcitation pairs those copies with their names, scales the axis by the sum
 * and adds notes on the reaction and the models. The two functions walk the region's curves in the
 * same order, and the plot relies on that to give each curve its name. The model notes are worded
 * under temporary evaporation settings, which are global and are put back before the window is
 * shown.
 */
#include "editors/fission/abrasion_fission_plot.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/prefragment_excitation.h"
#include "editors/fission/fission_fragment_plots.h"
#include "foundation/projectile.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

// Indexed by the number passed to Work(), with "Sum" one place after the last of those numbers, so
// the order here must follow that numbering.
constexpr const char* kCurveNames[] = {"Low AF", "Middle AF", "High AF", "EM Fission", "Sum"};
constexpr int kFusionEvaporationMethod = 7;

// Gives 0 outside the curve's range, so a short curve adds nothing beyond its ends; a negative
// interpolated value, say -0.3, also becomes 0.
double ValueOn(distribution2& curve, double x) {
  if (x < curve.LowX() || x > curve.HighX()) return 0;
  return std::max(0.0, curve.Interpolate(x, 1, false));
}

// The evaporation settings under which the plot's model notes are written; the
// user's come back when it ends.
class PlotEvaporationSettings {
 public:
  // The initializers copy both globals before the body overwrites them; the copies are what the
  // destructor writes back.
  PlotEvaporationSettings() : channels_(gEvaporationChannels), settings_(gEvaporationSettings) {
    gEvaporationChannels = {1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0};
    EvaporationSettings& e = gEvaporationSettings;
    e.NPevaporation = 16;
    e.StateDensityMode = 2;
    e.Mode_manual = 0;
    e.Tunnelling = 1;
    e.EvaporationVelocity = 0;
    e.TakeAccountUnstable = 1;
  }
  ~PlotEvaporationSettings() {
    gEvaporationChannels = channels_;
    gEvaporationSettings = settings_;
  }
  // A copy would write the saved settings back a second time, at the end of its own life.
  PlotEvaporationSettings(const PlotEvaporationSettings&) = delete;
  PlotEvaporationSettings& operator=(const PlotEvaporationSettings&) = delete;

 private:
  ChannelSwitches channels_;
  EvaporationSettings settings_;
};

}  // namespace

std::vector<distribution2> AbrasionFissionCurves(const AF_FissileRegion& region) {
  std::vector<distribution2> curves;
  for (int i = 0; i <= kAbrasionFissionRegionCount; ++i)
    if (const distribution* work = region.Work(i)) curves.emplace_back(*work);
  if (curves.empty()) return curves;
  // The sum takes over the grid of the first curve, so the other curves count only at that curve's
  // points. With 2 in the first curve at x = 50, 1.5 in the second and a third that ends at 40,
  // the sum there is 3.5.
  distribution2 sum(curves.front());
  for (int k = 0; k < sum.GetN(); ++k) {
    const double x = sum.GetXAt(k);
    for (std::size_t c = 1; c < curves.size(); ++c) sum.AddToBin(k, ValueOn(curves[c], x));
  }
  sum.ResetStatistics();
  // Appended only after the loop, so the sum is not added to itself; the plot finds it as the last
  // element.
  curves.push_back(std::move(sum));
  return curves;
}

TGraph* PlotAbrasionFissionExcitation(QWidget* parent) {
  if (gAfFissileRegion == nullptr) return nullptr;
  std::vector<distribution2> curves = AbrasionFissionCurves(*gAfFissileRegion);
  if (curves.empty()) return nullptr;
  std::vector<distribution2*> pointers;
  std::vector<const char*> names;
  std::vector<double> weights(curves.size(), 1.0);
  // The same test in the same order as in AbrasionFissionCurves. If the middle curve is missing,
  // the names become Low AF, High AF, EM Fission, Sum and still match the curves one to one.
  for (int i = 0; i <= kAbrasionFissionRegionCount; ++i)
    if (gAfFissileRegion->Work(i)) names.push_back(kCurveNames[i]);
  names.push_back(kCurveNames[kAbrasionFissionRegionCount + 1]);
  // The addresses hold only while the vector does not grow, so they are taken once it is complete.
  for (distribution2& c : curves) pointers.push_back(&c);
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle("Fission excitation functions");
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const double yMax = 1.1 * curves.back().MaxValue();
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, 700, 0, yMax, true, true, false);
  plot.SetCurvesFromDistributions(static_cast<int>(pointers.size()), pointers.data(), names.data(), weights.data(),
                                  1, true, 2, false);
  plot.SetAxisTitles("Excitation energy (MeV)", "Diff.cross-section (mb/MeV)");
  if (gProjectile) {
    plot.SetXMarker(0, ProjectileFissionBarrier(*gProjectile));
    const std::string target = gTargetBlock ? gTargetBlock->Material().GetFusionComponentName() : std::string();
    graph->SetNote(Format("%s(%.1fMeV/u) +  %s", gProjectile->GetText().c_str(), gProjectile->GetEnergy(),
                          target.c_str())
                       .c_str(),
                   0);
  }
  {
    // Lives only to the end of this block, so both texts are made under the plot's settings.
    PlotEvaporationSettings settings;
    graph->SetNote(ExcitationMethodText(gExcitationModelOptions.method, nullptr, false, false).c_str(), 1);
    graph->SetNote(ExcitationMethodText(kFusionEvaporationMethod, nullptr, false, false).c_str(), 2);
  }
  graph->show();
  return graph;
}

}  // namespace zefa::ui
