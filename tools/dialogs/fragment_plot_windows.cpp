/*
 * Opens the plot windows that belong to the fragment calculations: the sampled two-dimensional
 * plot, the TKE and evaporated nucleons against the charge split, and the two charts of a finished
 * batch. For a two-body reaction the dialog works on a copy of the reaction and writes the global
 * settings; both then travel in a FragmentPlotSetup to ShowFragmentPlot, which builds the sampler
 * and the window around it. Windows delete themselves on closing, except the sampled plot of a
 * batch.
 */
#include "tools/dialogs/fragment_plot_windows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "plot/chart_axes.h"
#include "plot/mc_event_source.h"
#include "plot/window/monte_carlo_window.h"
#include "plot/window/plot_window_commands.h"
#include "platform/ui/window_beyond_dialog.h"
#include "reactions/monte_carlo_fission_plot.h"
#include "settings/program_options.h"
#include "tools/calculators/fission_fragment_plot.h"
#include "tools/calculators/fragment_batch.h"
#include "tools/calculators/fragment_plot_texts.h"
#include "tools/calculators/kinematics_settings.h"
#include "tools/calculators/tke_split_curves.h"
#include "tools/dialogs/fragment_plot_dialog.h"

namespace zefa::ui {

namespace {

// The sampler of a fragment plot as the window's event source.
class FragmentPlotEvents final : public McEventSource {
 public:
  explicit FragmentPlotEvents(std::unique_ptr<MonteCarloFissionPlot> sampler)
      : sampler_(std::move(sampler)), source_(*sampler_) {}
  McEvent Next() override { return source_.Next(); }

 private:
  // source_ is built from *sampler_, so the sampler must stay declared first: members are
  // constructed in this order and destroyed in the reverse one.
  std::unique_ptr<MonteCarloFissionPlot> sampler_;
  FissionEventSource source_;
};

constexpr double kTkeMarkerEpsilon = 0.00001;
constexpr double kTkeLowShare = 0.9;
// Points on the frame are not drawn: the first and last split and the
// extreme values stay this far inside (charges; share of the value span).
constexpr double kTkeChargeMargin = 0.4;
constexpr double kTkeValueMargin = 0.02;

// An axis gets a marker only if LabAngleMarkerBand reports a band for its quantity; half and
// centre are not used otherwise.
void SetAngleMarkers(TMyPlot& plot, int xQuantity, int yQuantity) {
  double half = 0, centre = 0;
  if (LabAngleMarkerBand(xQuantity, half, centre)) plot.SetXMarker(half, centre);
  if (LabAngleMarkerBand(yQuantity, half, centre)) plot.SetYMarker(half, centre);
}

// Returns null, without opening a window, if the batch gives no values to draw.
TGraph* ShowBatchChart(QWidget* parent, const FragmentBatch& batch, const std::array<std::string, 3>& notes,
                       bool finalYield) {
  const FragmentBatchChart chart = MakeFragmentBatchChart(batch, finalYield);
  if (chart.values.empty()) return nullptr;
  auto* graph = new TGraph(parent, kPlotChart, 1);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(finalYield ? "Final Fission Fragment Yields" : "Fission fragment registration efficiency");
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 2, chart.nLow, chart.nHigh, chart.zLow, chart.zHigh, false, false, false);
  // A half width of 0.5 makes a nuclide a unit square: N = 50 reaches from 49.5 to 50.5. The
  // projectile markers below use the same half width and so cover its column and row.
  const std::vector<double> half(chart.values.size(), 0.5);
  plot.SetCells(static_cast<int>(chart.values.size()), chart.n.data(), half.data(), chart.z.data(), half.data(),
                chart.values.data(), finalYield, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetUnit(finalYield ? "pps" : "%");
  if (gProjectile != nullptr) {
    plot.SetXMarker(0.5, gProjectile->GetN());
    plot.SetYMarker(0.5, gProjectile->GetZ());
  }
  graph->EnableBackgroundTool();
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  graph->show();
  plot.BuildChartCells(kAxisN, kAxisZ);
  plot.ComputeColourScale();
  graph->Command(kCmSizeRectangles);
  return graph;
}

}  // namespace

// Uses the caller's event source if there is one and its own sampler otherwise. The setup itself
// is not changed.
TMcGraph* ShowFragmentPlot(QWidget* parent, ReactionCinematiqueDistribution& reaction, const FragmentPlotSetup& setup,
                           std::unique_ptr<McEventSource> source) {
  auto* window = new TMcGraph(parent, kPlotMcFission, 0);
  // In a batch, closing does not delete the window, so the returned pointer outlives the closing.
  // An interactive window is gone after it, and its pointer must not be kept.
  window->setAttribute(Qt::WA_DeleteOnClose, !setup.batch);
  if (!setup.batch) KeepBeyondOwningDialogs(*window);  // its sampler owns copies of what it samples
  window->SetTitle(FragmentPlotTitle(reaction, setup.settings, setup.finalChosen).c_str());
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(kPlotMcFission);
  // Acceptances are switched off for the excited fragment in a local copy, so the caller's
  // settings keep their value.
  FissionKinematicsMCSettings settings = setup.settings;
  if (!setup.finalChosen) settings.applyAcceptances = 0;
  // The sampler is needed even when the caller brings a source, because the axis limits are taken
  // from it.
  auto sampler =
      std::make_unique<MonteCarloFissionPlot>(reaction, settings, setup.beamEnergy, setup.cmAngles, setup.batch);
  const std::array<int, 2> axes = MonteCarloPlotKindQuantities(settings.plotKind);
  plot.SetLayout(0, 1000, 900, 0, 2, sampler->xMin, sampler->xMax, sampler->yMin, sampler->yMax, false, true, false);
  plot.SetAxisTitles(MonteCarloQuantityTitle(axes[0]), MonteCarloQuantityTitle(axes[1]));
  SetAngleMarkers(plot, axes[0], axes[1]);
  window->SetNote(
      FragmentPlotReactionNote(reaction, setup.reactionType, setup.finalChosen, setup.beamEnergy, setup.heavyIonBeam)
          .c_str(),
      0);
  window->SetNote(
      FragmentPlotQNote(reaction, setup.reactionType, settings.sampleReactionPoint == 1, setup.cmAngles != nullptr)
          .c_str(),
      1);
  if (setup.finalChosen) window->SetNote(FragmentPlotAcceptanceNote(settings).c_str(), 2);
  if (setup.batch) window->SetAutomatic(true, gFragmentBatchEvents);
  // This must stay the last use of the sampler: it is either moved into the window here or left to
  // be destroyed on return.
  window->SetEventSource(source ? std::move(source) : std::make_unique<FragmentPlotEvents>(std::move(sampler)));
  window->showMaximized();
  window->EvLButtonDown(0, {0, 0});
  return window;
}

// Settings is a reference to the global record, so the options confirmed here are the starting
// values of the next dialog.
void RunTwoBodyFragmentPlot(QWidget* parent, const ReactionCinematiqueDistribution& reaction, distribution* cmAngles) {
  // The dialog changes the reaction it is given; the copy keeps the caller's reaction as it was.
  ReactionCinematiqueDistribution copy(reaction);
  const RelativElement& fragment = copy.ejectile;
  FissionKinematicsMCSettings& settings = gFissionKinematicsMCSettings;
  // The Brho centre is set to the rigidity of the present fragment before the dialog opens. This
  // replaces a centre entered earlier and remains even after Cancel.
  settings.rigidityCentre =
      BrhoFromEnergy(static_cast<double>(fragment.energyPerMass), fragment.GetNuclearMass(), fragment.GetZ());
  TFisDlgPlotDlg dialog(parent, settings, copy, "TWO BODY reaction", kTwoBodyKinematics, cmAngles, 0);
  if (dialog.Execute() == kIdCancel) return;
  FragmentPlotSetup setup;
  setup.settings = settings;
  // CmOk of the dialog has just written this choice.
  setup.finalChosen = gFragmentPlotFinal == 1;
  setup.reactionType = kTwoBodyKinematics;
  setup.beamEnergy = static_cast<double>(copy.projectile.energyPerMass);
  setup.heavyIonBeam = copy.projectile.GetZ() > 0;
  setup.cmAngles = cmAngles;
  ShowFragmentPlot(parent, copy, setup);
}

TGraph* ShowTkeSplitPlot(QWidget* parent, const ReactionCinematique& reaction) {
  const int Z = static_cast<int>(reaction.InitialZ()), N = static_cast<int>(reaction.InitialN());
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(Format("TKE and <d_n> of fissioning nucleus: %s*", Celement(Z, N).GetText(10).c_str()).c_str());
  // Shown before the curves are computed, so that the progress can be seen meanwhile; the panes
  // are created only afterwards.
  graph->show();
  graph->StartProgress();
  const TkeSplitCurves curves = ComputeTkeSplitCurves(reaction, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(2, false);
  std::vector<distribution2> copies;
  copies.reserve(kTkeSplitCurveCount);
  for (const auto& c : curves.curves) copies.emplace_back(*c);
  // The pointers are taken after the copies are complete, because a vector that grows may move its
  // elements.
  std::vector<distribution2*> pointers;
  std::vector<const char*> names;
  for (distribution2& c : copies) pointers.push_back(&c), names.push_back(c.GetName());
  const std::vector<double> weights(kTkeSplitCurveCount, 1.0);
  // For Z = 92 the axis runs from 1.6 to 90.4. The lower bound of 3 keeps the range from
  // collapsing for a light nucleus: Z = 4 gives 1.6 to 3.4.
  const double xLow = 2 - kTkeChargeMargin, xHigh = std::max(Z - 2, 3) + kTkeChargeMargin;
  // The band reaches from one fragment's charge to the other's: 54 and 38 give the centre 46 and
  // half width 8.00001. For equal charges the epsilon keeps the width above zero.
  const double markerHalf = std::abs(reaction.ejectile.GetZ() - reaction.residue.GetZ()) * 0.5 + kTkeMarkerEpsilon;
  const double markerCentre = (reaction.ejectile.GetZ() + reaction.residue.GetZ()) * 0.5;
  for (int p = 0; p < 2; ++p) {
    TMyPlot& plot = graph->Plot(p);
    // The energy pane starts at 0, the nucleon pane at 90% of its lowest value. With values from 2
    // to 6 that is 1.8, and the padding of 0.084 widens the axis to 1.716 to 6.084.
    const double yLow = p == 0 ? 0 : kTkeLowShare * std::max(curves.low[1], 0.0);
    // A span of at least 1 keeps flat curves drawable.
    const double yHigh = std::max(curves.high[p], yLow + 1);
    const double pad = kTkeValueMargin * (yHigh - yLow);
    plot.SetLayout(p * 500, 900, p * 500 + 500, 0, 0, xLow, xHigh, yLow - pad, yHigh + pad, false, false, false);
    // The energy curves come first in the list and the three nucleon curves directly after them;
    // this split relies on that order.
    const int first = p == 0 ? 0 : kTkeEnergyCurves, count = p == 0 ? kTkeEnergyCurves : 3;
    plot.SetCurvesFromDistributions(count, pointers.data() + first, names.data() + first, weights.data(), kLegendBox,
                                    true, kDrawSimpleLine, false);
    plot.SetAxisTitles("Z (Atomic number)", p == 0 ? "Energy (MeV)" : "Average number of evaporated nucleons");
    plot.SetXMarker(markerHalf, markerCentre);
  }
  const ProgramOptions& o = *gOptions;
  const FissionShell& s0 = o.FissionShells[0];
  const FissionShell& s1 = o.FissionShells[1];
  // The factor f is printed only for TXE method 1. The temporary texts live until the end of this
  // statement, which is long enough for the c_str pointers passed here.
  graph->SetNote(Format("Excitation energy: %.1f MeV; Quad-deformation method: %s;  TXEmethod: %1d%s   Shells: "
                        "N1={%d,%.2f,%.2f},  N2={%d,%.2f,%.2f}",
                        CompoundExcitation(reaction), o.FisBetaFit == 1 ? "Fit" : "Manual", o.FisTXEmethod,
                        o.FisTXEmethod == 1 ? Format(" (f=%.4f);", o.FisF).c_str() : ";", s0.N, s0.dU, s0.C, s1.N,
                        s1.dU, s1.C)
                     .c_str(),
                 0);
  graph->SetNote("Assuming an unchanged charge density to get a fragment neutron number. It is not averaging!", 1);
  std::string note2 = Format("Manual quad-deformation @ scission beta1=%.3f, beta2=%.3f;  distance tip d=%.2f; no "
                             "shells and pairing corrctns for TKE(Wilkins)",
                             o.FisBeta1, o.FisBeta2, o.FisTKEd);
  // The remark is added when the reaction has a target.
  if (!reaction.noTarget) note2 += ";  suggesting Fusion-Fission reaction";
  graph->SetNote(note2.c_str(), 2);
  // The window has been visible since before its panes existed, so it has to be redrawn now.
  graph->Invalidate(true);
  return graph;
}

// Entry 0 is the registration efficiency and entry 1 the final yields. Either may be null, so the
// caller has to check before using them.
std::array<TGraph*, 2> ShowFragmentBatchCharts(QWidget* parent, const FragmentBatch& batch,
                                               const std::array<std::string, 3>& notes) {
  return {ShowBatchChart(parent, batch, notes, false), ShowBatchChart(parent, batch, notes, true)};
}

}  // namespace zefa::ui
