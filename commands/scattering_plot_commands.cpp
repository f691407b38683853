/*
 * Computes the angular scattering of the beam in the target's compound and shows it as four panels
 * in one window. The RuthDistr object holds the distributions; two curve sets collect pointers to
 * them, and a separate figures step supplies axis limits, marker and shares. The calculation comes
 * before the window, so a failed status ends with a message and no plot. A warning about the size
 * of the Rutherford tail may follow the finished window.
 */
#include "commands/scattering_plot_commands.h"

#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "engine/rutherford_plot_figures.h"
#include "engine/setting_descriptions.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "reactions/compound_scattering.h"

namespace zefa {

namespace {

constexpr int kCmRutherfordScatteringPlot = 22910;
constexpr int kNucleusMode = 10;
constexpr double kSmallestAngle = 0.009;  // degrees

// The curves of one plot with their names, weight 1 each.
struct CurveSet {
  // The pointers are not owned: the distributions belong to the caller, who must keep them alive
  // while the set is in use. Both vectors grow together in Add, so one index serves curve and
  // name.
  std::vector<distribution*> curves;
  std::vector<std::string> names;

  void Add(distribution* curve, std::string name) {
    curves.push_back(curve);
    names.push_back(std::move(name));
  }
  void Into(TMyPlot& plot, bool symbols) const {
    // The C strings are gathered here and not in Add, because a growing vector of strings can move
    // its elements and leave earlier c_str() pointers dangling.
    std::vector<const char*> texts;
    for (const std::string& name : names) texts.push_back(name.c_str());
    const std::vector<double> weights(curves.size(), 1.0);
    plot.SetCurves(static_cast<int>(curves.size()), curves.data(), texts.data(), weights.data(), kLegendBox, true,
                   kDrawSimpleLine, symbols);
  }
};

}  // namespace

TGraph* CmRutherfordScatteringPlot(QWidget* parent) {
  // Without a target block an empty compound of zero thickness goes into the calculation, and its
  // status decides whether there is anything to plot.
  const Compound material = gTargetBlock ? gTargetBlock->Material() : Compound();
  const double thickness = gTargetBlock ? gTargetBlock->MaterialThickness() : 0;
  RuthDistr scattering(*gProjectile, gProjectile->GetEnergy(), material, thickness, 90.0, 2.0);
  if (const char* failure = RutherfordStatusMessage(scattering.GetStatus())) {
    User().MessageBox(failure, "Check settings!", mb::kOk | mb::kIconError);
    return nullptr;
  }
  // A compound of two components gives four probability curves (two components, straggling, total)
  // and two energy curves.
  CurveSet probabilities, energies;
  for (int i = 0; i < scattering.componentCount; ++i) {
    const std::string name = "scattering in " + scattering.ComponentNucleus(i).GetText(kNucleusMode);
    probabilities.Add(scattering.probability[i].get(), name);
    energies.Add(scattering.energyAtAngle[i].get(), name);
  }
  probabilities.Add(scattering.gaussian.get(), "Angular Straggling in Compound");
  probabilities.Add(scattering.total.get(), "Final total");
  const RutherfordPlotFigures f = ComputeRutherfordFigures(scattering);

  auto* graph = new TGraph(parent, kPlotPointCurves + 6, 1);
  graph->SetTitle("Angular Straggling & Rutherford scattering probabilities in compound");
  graph->StartProgress();
  graph->SetProgress(50);
  graph->SetProgress(100);
  graph->StopProgress();
  graph->CreatePlots(4, false);
  struct Panel {
    const char* title;
    double left, top, right, bottom, xLow, xHigh, yLow, yHigh;
    bool xLog, yLog, symbols;
    const CurveSet& curves;
    const char* yTitle;
  };
  const char* const kProbability = "Probability [1/deg]";
  // The four panels tile a square of 1000 by 1000 with the vertical coordinate growing upwards.
  // The three probability panels start at a small positive angle, since a logarithmic axis cannot
  // begin at 0; the linear energy panel does start at 0.
  const Panel panels[] = {
      {"P: log-log", 0, 1000, 500, 500, kSmallestAngle, f.xMax, f.probabilityLow, f.probabilityHigh, true, true, false,
       probabilities, kProbability},
      {"P: lin-log", 0, 500, 500, 0, kSmallestAngle, f.xMax, f.probabilityLow, f.probabilityHigh, false, true, false,
       probabilities, kProbability},
      {"P: lin-log zoom", 500, 1000, 1000, 500, kSmallestAngle, f.zoomEnd, 0.9 * f.zoomValue, f.probabilityHigh, false,
       true, true, probabilities, kProbability},
      {"Energy after Scattering", 500, 500, 1000, 0, 0, f.xMax, f.energyLow, f.energyHigh, false, false, true, energies,
       "Energy in the middle of the compound [MeV/u]"},
  };
  for (int j = 0; j < 4; ++j) {
    const Panel& p = panels[j];
    TMyPlot& plot = graph->Plot(j);
    // The layout takes the logarithmic flag of the y axis before that of the x axis, the reverse
    // of their order in Panel.
    plot.SetLayout(p.left, p.top, p.right, p.bottom, 1, p.xLow, p.xHigh, p.yLow, p.yHigh, p.yLog, true, p.xLog);
    plot.SetTitle(p.title);
    p.curves.Into(plot, p.symbols);
    plot.SetAxisTitles("Angle [Lab-deg]", p.yTitle);
    // The marker is given as half width and centre: limits of 2 and 6 degrees become 2 and 4. The
    // same band is set on all four panels.
    plot.SetXMarker((f.markerHigh - f.markerLow) / 2, (f.markerHigh + f.markerLow) / 2);
  }
  graph->SetNote(SettingsSummaryText(0, false).c_str(), 0);
  std::string angles = "Grazing & maximum kinematic angles (in degrees) @ middle of material:";
  for (int i = 0; i < scattering.componentCount; ++i)
    angles += Format("   [%d] %s : %.1f & %.2f;", i, scattering.ComponentNucleus(i).GetText(kNucleusMode).c_str(),
                     scattering.grazingLabAngle[i], scattering.maxLabAngle[i]);
  graph->SetNote(angles.c_str(), 1);
  // The shares are fractions and are printed as percentages, so 0.05 reads as 5%; the integral
  // ratio is printed unscaled.
  graph->SetNote(Format("RMS~Straggling~$space$ : %.2f deg;   Contribution:  Straggling %.1f%% &  Rutherford "
                        "scattering tail %.2g%%;  IRatio=%.3f",
                        scattering.sigma, 100 * f.stragglingShare, 100 * f.tailShare, f.integralSum)
                     .c_str(),
                 2);
  graph->showMaximized();
  const RutherfordShareMessage warning = RutherfordShareWarning(f.tailShare);
  // A null text means that the tail share calls for no message. After a message the plot window is
  // raised again.
  if (warning.text) {
    User().MessageBox(warning.text, warning.caption, mb::kOk | mb::kIconInformation);
    graph->BringToFront();
  }
  return graph;
}

void BindScatteringPlotCommands(ui::CommandTarget& target, QWidget* parent) {
  target.OnCommand(kCmRutherfordScatteringPlot, [parent] { CmRutherfordScatteringPlot(parent); });
}

}  // namespace zefa
