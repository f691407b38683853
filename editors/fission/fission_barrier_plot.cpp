/*
 * Samples the barrier and the yrast energy of one nucleus at whole values of L and draws BarFit
 * against FisRot. ComputeBarrierMomentumCurves fixes the common range first and then fills four
 * vectors of equal length, one entry per L. PlotBarrierVersusAngularMomentum passes them in pairs
 * to SetMomentumPlot, barriers on the left and yrast energies on the right, and adds the settings
 * and the vanishing momenta as notes.
 */
#include "editors/fission/fission_barrier_plot.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/barrier_fit.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr double kAbsent = -777;
constexpr int kMomentumMargin = 10;

const char* YesNo(int flag) { return flag == 1 ? "yes" : "no"; }

// Needs a non-empty vector, since the iterator is dereferenced unchecked.
double Largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// One plot of two curves over L, named after models 0 and 1 (their short
// names: the whole captions do not fit a half-width legend box).
void SetMomentumPlot(TMyPlot& plot, double left, double right, int lTop, const std::vector<double>& barfit,
                     const std::vector<double>& fisRot, const char* title, const char* yTitle) {
  // lTop steps from 0 to lTop put one grid point on each whole L: with lTop = 90 there are 91
  // points, the same as entries in the vectors.
  distribution first(0, lTop, lTop, "MeV", title);
  distribution second(0, lTop, lTop, "MeV", title);
  for (int L = 0; L <= lTop; ++L) {
    first.PutValue(L, barfit[L]);
    second.PutValue(L, fisRot[L]);
  }
  // The y axis starts at 0, so points marked -777 fall below the frame; 1 MeV is left free above
  // the higher curve.
  plot.SetLayout(left, 1000, right, 0, 1, 0, lTop, 0, std::max(Largest(barfit), Largest(fisRot)) + 1, false, false,
                 false);
  distribution* curves[] = {&first, &second};
  const char* names[] = {"0 - Barfit", "1 - FisRot"};
  const double weights[] = {1, 1};
  plot.SetCurves(2, curves, names, weights, kLegendBox, true, kDrawSimpleLine, false);
  plot.SetTitle(title);
  plot.SetAxisTitles("Angular Momentum, hbar", yTitle);
}

}  // namespace

BarrierMomentumCurves ComputeBarrierMomentumCurves(const Celement& nucleus) {
  const int A = nucleus.GetA(), Z = nucleus.GetZ();
  const double factor = gOptions->FissionBarrierFactor;
  BarrierMomentumCurves c;
  // Called at L = 0 just for the limiting momentum; the barriers are taken in the loop.
  c.barfitVanishing = BarFit(A, Z, 0).maxAngularMomentum;
  // The margin lets both curves be seen after they vanish. With 80 from FisRot and 80.6 from
  // BarFit the sum is 90.6, and lTop becomes 91.
  c.lTop = static_cast<int>(std::lround(std::max<double>(FisRotVanishingL(A, Z), c.barfitVanishing) + kMomentumMargin));
  for (int L = 0; L <= c.lTop; ++L) {
    const BarFitResult fit = BarFit(A, Z, L);
    const double fisRot = FissionBarrierOf(nucleus, L, factor, 1, true);
    // The dialog's own figure: with the shell and odd-even corrections.
    c.barfitBarrier.push_back(fit.barrier > 0 ? FissionBarrierOf(nucleus, L, factor, 0, true) : 0);
    c.fisRotBarrier.push_back(fisRot);
    c.barfitYrast.push_back(fit.groundStateEnergy > 0 ? fit.groundStateEnergy : kAbsent);
    // YrastEnergy is used only while FisRot still has a barrier, so this curve ends where the
    // barrier does.
    c.fisRotYrast.push_back(fisRot > 0 ? YrastEnergy(A, Z, L) : kAbsent);
    // Keeps the first L without a barrier: if it is positive up to 79 and gone at 80, the later
    // values leave 80 in place.
    if (!(fisRot > 0) && c.fisRotVanishing == 0) c.fisRotVanishing = L;
  }
  return c;
}

TGraph* PlotBarrierVersusAngularMomentum(QWidget* parent, const Celement& nucleus) {
  const BarrierMomentumCurves c = ComputeBarrierMomentumCurves(nucleus);
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle(Format("%s fission barrier properties", nucleus.GetText().c_str()).c_str());
  graph->CreatePlots(2, false);
  // The plot area is 1000 units wide, and each plot takes one half of it.
  SetMomentumPlot(graph->Plot(0), 0, 500, c.lTop, c.barfitBarrier, c.fisRotBarrier, "Fission Barrier",
                  "Fission Barrier, MeV");
  SetMomentumPlot(graph->Plot(1), 500, 1000, c.lTop, c.barfitYrast, c.fisRotYrast, "Yrast Line", "Yrast, MeV");
  const ProgramOptions& o = *gOptions;
  graph->SetNote(Format("Barfac=%.2f     Corrections [Odd-Even: \"%s\"  Shell: \"%s\"]", o.FissionBarrierFactor,
                        YesNo(o.FissionBarrierOddEven), YesNo(o.FissionBarrierShell))
                     .c_str(),
                 0);
  // BarFit's L rounded, as the dialog shows it.
  graph->SetNote(Format("Fission barriers vanish at L=%.0f (BarFit) & at L=%d (FisRot)", c.barfitVanishing,
                        c.fisRotVanishing)
                     .c_str(),
                 1);
  graph->show();
  return graph;
}

}  // namespace zefa::ui
