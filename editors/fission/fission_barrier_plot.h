#pragma once
// The fission barrier and the yrast energy of a nucleus over the angular
// momentum, by BarFit and FisRot (button "Fission Barrier Plot: f(L)" of the
// fission barrier dialog).

#include <vector>

class QWidget;

namespace zefa {
class Celement;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

// The four curves on L = 0 .. lTop (hbar); a yrast point without a barrier is -777.
struct BarrierMomentumCurves {
  int lTop = 0;
  std::vector<double> barfitBarrier, fisRotBarrier, barfitYrast, fisRotYrast;
  // The first L at which FisRot gives no barrier, 0 when it always does.
  int fisRotVanishing = 0;
  double barfitVanishing = 0;  // BarFit's Lmax
};

// lTop = max(FisRot's vanishing L, BarFit's Lmax) + 10, rounded.
BarrierMomentumCurves ComputeBarrierMomentumCurves(const Celement& nucleus);

// Opens the plot window with the barrier and the yrast plots.
TGraph* PlotBarrierVersusAngularMomentum(QWidget* parent, const Celement& nucleus);

}  // namespace zefa::ui
