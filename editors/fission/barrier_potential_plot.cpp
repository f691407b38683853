/*
 * Draws the barrier potential of the current fissile nucleus with and without shells. The nucleus
 * follows from the main mechanism, its stiffness comes from the fission model, and
 * BarrierPotential supplies the points, which are copied into two distributions while the vertical
 * range is collected. The shells come from the global options and are also listed as notes.
 */
#include "editors/fission/barrier_potential_plot.h"

#include <algorithm>

#include "deexcitation/fissile_nucleus.h"
#include "editors/fission/barrier_potential.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

const Celement* BarrierPotentialNucleus() {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == kFusionResidue || mechanism == kFusionFission) return gFusionCompound;
  return gProjectile;
}

void PlotFissionBarrierPotential(QWidget* parent) {
  const Celement* nucleus = BarrierPotentialNucleus();
  // N = 5 is the smallest case with two points, Nf = 2 and 3; N = 4 would leave one point and no
  // interval.
  if (nucleus == nullptr || nucleus->GetN() < 5) return;
  const int N = nucleus->GetN();
  // The curvature of the liquid drop in the fragment's neutron number, as the
  // fission-fragment model takes it.
  const FissileNucleus fissile(*nucleus, 0, 0, false);
  const auto points = BarrierPotential(N, fissile.NeutronStiffness(), gOptions->FissionShells);
  // N - 4 intervals from 2 to N - 2 give a step of one neutron, so bin i belongs to Nf = i + 2,
  // the order in which the points arrive. For N = 10 that is 6 intervals and 7 points.
  distribution liquidDrop(2, N - 2, N - 4, "N", "V(LD)");
  distribution withShells(2, N - 2, N - 4, "N", "V(LD+shells)");
  double top = -1e50, bottom = 1e50;
  for (std::size_t i = 0; i < points.size(); ++i) {
    liquidDrop.PutValue(static_cast<int>(i), points[i].liquidDrop);
    withShells.PutValue(static_cast<int>(i), points[i].withShells);
    // The liquid drop alone sets the top, since shell terms are never positive and the second
    // curve cannot rise above it.
    top = std::max(top, points[i].liquidDrop);
    bottom = std::min({bottom, points[i].liquidDrop, points[i].withShells});
  }
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle(Format("Potential energy at fission barrier for %s", nucleus->GetText().c_str()).c_str());
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, 1.5, N - 1.5, bottom - 1, top, false, true, false);
  distribution* curves[] = {&liquidDrop, &withShells};
  const char* names[] = {"V(LD)", "V(LD+shells)"};
  const double weights[] = {1, 1};
  plot.SetCurves(2, curves, names, weights, 1, true, 1, false);
  plot.SetAxisTitles("Neutron Number", "V (MeV)");
  plot.SetXMarker(0.0001, 0.5 * N);
  plot.SetYMarker(0.0001, 0);
  for (int i = 0; i < 2; ++i) {
    const FissionShell& shell = gOptions->FissionShells[i];
    graph->SetNote(Format("shell ~%d:    N = %d;      dU = %.2f MeV;       2C = %.2f MeV", i + 1, shell.N, shell.dU,
                          shell.C)
                       .c_str(),
                   i + 1);
  }
  graph->show();
}

}  // namespace zefa::ui
