#pragma once
// Values along chains of nuclei of the chart of nuclides (a fixed Z, A, N,
// N - Z or N - 2Z) over a second chart quantity, and the two ways a plot
// shows them: one curve per chain, or a chart whose cells carry the values
// (the chain value across, the second quantity up). -777 marks a point
// without a value; such points are neither drawn nor counted in the ranges.

#include <string>
#include <vector>

namespace zefa {

class TMyPlot;
struct AxisRange;

struct ChainPoint {
  int chain = 0;  // value of the chain quantity
  int x = 0;
  double value = -777;
};

// One point per step of x, x ascending.
struct ChainCurve {
  std::string name;
  std::vector<ChainPoint> points;
};

struct ChainSpan {
  double lo = 1e30, hi = -1e30;
  void Add(double v);
  bool Empty() const { return lo > hi; }
};

// "Z=50", or "Z=50-60" with " odd" or " even" for the parity filter.
std::string ChainRangeNote(int chainKind, const AxisRange& chains);
// The span of the values that are not -777.
ChainSpan ChainValueSpan(const std::vector<ChainCurve>& curves);
// The curves against x (0.4 beyond the points), values yLow..yHigh, named in a legend box; unit: of the curves.
void SetChainCurves(TMyPlot& plot, const std::vector<ChainCurve>& curves, const char* unit, double yLow,
                    double yHigh);
// A chart of at most 10000 cells of half size 0.5 (0.4 around them), with its chart axes and unit.
void SetChainCells(TMyPlot& plot, const std::vector<ChainCurve>& curves, int chainKind, int xKind,
                   const char* unit);

}  // namespace zefa
