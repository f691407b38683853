#pragma once
// Samplers that fill a Monte Carlo two-dimensional plot: a cell (one
// calculated fragment) drawn by its weight, then x and y from that cell's own
// profiles. distributionR samples one profile, distributionRint the cell
// weights, MonteCarloPlot holds three weight tables and the profiles of the cells.

#include <array>
#include <memory>
#include <vector>

#include "numerics/distribution2.h"

namespace zefa {

class distributionR {
 public:
  // Groups of gMCTransform points of the weights W; the sampler's point k has
  // x = the cumulative fraction of the groups before k and value = the axis's
  // x at point k x gMCTransform. Each draw is smeared by sqrt(w1^2 + w2^2).
  distributionR(const distribution& weights, const distribution2& axis, double width1, double width2);

  // RandomGauss(the profile value at cumulative fraction u, spread).
  double Sample(double u);
  // The profile value at cumulative fraction u, unsmeared.
  double ValueAt(double u);
  double Spread() const { return spread_; }
  int GroupCount() const { return groups_; }
  const distribution2& Sampler() const { return *sampler_; }

 private:
  std::unique_ptr<distribution2> sampler_;
  int groups_;
  double spread_;
};

class distributionRint {
 public:
  explicit distributionRint(int n);

  double GetWeight(int i) const { return weights_[i]; }
  void SetWeight(int i, double w) { weights_[i] = w; }
  int GetCount() const { return static_cast<int>(weights_.size()); }
  // Once only: the weights become their running sums, divided by the total
  // when it is positive (then the table is cumulative). Answers whether it is.
  bool MakeCumulative();
  // The first index k with a uniform number below cumulative[k]; the last
  // index when there is none.
  int SampleIndex();

 private:
  std::vector<double> weights_;
  bool done_ = false;
  bool cumulative_ = false;
};

class MonteCarloPlot {
 public:
  static constexpr int kTables = 3;
  // cells cells; tables t = 0..2 take their weights from weights[t].
  MonteCarloPlot(int cells, bool sharedRandom, const std::array<const double*, kTables>& weights);

  // Gives the cell its x and y samplers unless its weight in the current
  // table is not positive; medians out are the samplers' values at 0.5.
  // Widens the plot limits by the axes and five spreads.
  void SetCell(int index, const distribution& xWeights, const distribution& yWeights, const distribution2& xAxis,
               const distribution2& yAxis, double xWidth1, double yWidth1, double xWidth2, double yWidth2,
               double& xMedian, double& yMedian);
  // Draws a cell of the current table and x, y from its samplers (clamped to
  // the limits). -1 with (0, 0) when the table has no weights or the cell has
  // no samplers.
  int SampleXY(double& x, double& y);
  // t becomes current when 0 <= t <= 2 and its table has weights; returns the current table.
  int SelectTable(int t);

  bool HasWeights(int t) const { return hasWeights_[t]; }
  int CellCount() const { return cells_; }
  double XLow() const { return xLow_; }
  double XHigh() const { return xHigh_; }
  double YLow() const { return yLow_; }
  double YHigh() const { return yHigh_; }

 private:
  std::array<bool, kTables> hasWeights_{};
  double xLow_ = 1e50;
  double yLow_ = 1e50;
  double xHigh_ = -1e50;
  double yHigh_ = -1e50;
  int cells_;
  bool sharedRandom_;
  int current_ = 0;
  std::array<std::unique_ptr<distributionRint>, kTables> tables_;
  std::vector<std::unique_ptr<distributionR>> xSamplers_;
  std::vector<std::unique_ptr<distributionR>> ySamplers_;
};

}  // namespace zefa
