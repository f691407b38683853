/*
 * Draws random points for a two-dimensional plot in two stages: a cell by its weight, then x and y
 * through the inverse cumulative profiles of that cell, with Gaussian smearing. The constructor
 * turns the weights into running sums, and SetCell must have supplied a cell's samplers before
 * SampleXY can return a point from it. The tables share one set of samplers, so SelectTable
 * changes only how the cells are weighted.
 */
#include "numerics/plot_cell_samplers.h"

#include <algorithm>
#include <cmath>

#include "foundation/interpolation.h"
#include "foundation/random.h"
#include "settings/plot_options.h"

namespace zefa {

distributionR::distributionR(const distribution& weights, const distribution2& axis, double width1,
                             double width2)
    : spread_(std::sqrt(width1 * width1 + width2 * width2)) {
  // With 100 intervals and a grouping of 4 there are 25 groups; sampler point 3 then holds the
  // share of weights 0 to 11 and the axis x at point 12.
  const int f = std::max(gMCTransform, 1);
  const int n = weights.GetN();
  groups_ = std::max(n / f, 1);
  std::vector<double> sums(groups_, 0.0);
  for (int k = 0; k < groups_; ++k)
    for (int i = k * f; i < (k + 1) * f && i <= n; ++i) sums[k] += weights.GetValue(i);
  double total = 0;
  for (double s : sums) total += s;
  // Avoids a division by zero for an empty profile: its fractions are then 0 up to the last point,
  // which is 1.
  if (total <= 0) total = 1;

  sampler_ = std::make_unique<distribution2>(0.0, 1.0, groups_);
  double running = 0;
  for (int k = 0; k <= groups_; ++k) {
    // The last fraction is set to exactly 1, so rounding in the sums cannot leave a u near 1
    // outside the table.
    const double c = k == groups_ ? 1.0 : running / total;
    const int point = std::min(k * f, axis.GetN());
    sampler_->PutPoint(k, c, axis.GetXAt(point));
    if (k < groups_) running += sums[k];
  }
  sampler_->UpdateRange();
}

double distributionR::ValueAt(double u) {
  // The sampler's x, the cumulative fractions, rise from 0 to 1: the straight
  // line from the last point at or below u (before the end) to the next one.
  const distribution2& s = *sampler_;
  // Written as a negation so that a NaN is turned away as well.
  if (!(u >= s.GetXAt(0) && u <= s.GetXAt(groups_))) return 0;
  int low = 0, high = groups_;
  // Repeated fractions come from groups without weight. The search ends at the last of them, so
  // the interpolated segment has a width: for 0, 0.2, 0.2, 1 and u = 0.2 it stops at the third
  // point.
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (s.GetXAt(middle) <= u ? low : high) = middle;
  }
  if (s.GetXAt(low) == u) return s.GetValue(low);
  return InterpolateLinear(s.GetXAt(low), s.GetValue(low), s.GetXAt(low + 1), s.GetValue(low + 1), u);
}

double distributionR::Sample(double u) { return RandomGauss(ValueAt(u), spread_); }

distributionRint::distributionRint(int n) : weights_(std::max(n, 0), 0.0) {}

// The done_ flag keeps a second call from summing the sums again. Weights 1, 3, 4 become 0.125,
// 0.5, 1.
bool distributionRint::MakeCumulative() {
  if (done_) return true;
  done_ = true;
  double running = 0;
  for (double& w : weights_) w = running += w;
  if (running > 0) {
    for (double& w : weights_) w /= running;
    cumulative_ = true;
  }
  return cumulative_;
}

int distributionRint::SampleIndex() {
  const double u = Random();
  // The search wants a sum strictly above u, so a cell of zero weight, whose sum equals the one
  // before it, is passed over. With 0.125, 0.5, 1 a u of 0.5 gives index 2.
  const auto found = std::upper_bound(weights_.begin(), weights_.end(), u);
  const int last = std::max(GetCount() - 1, 0);
  return std::min(static_cast<int>(found - weights_.begin()), last);
}

// The samplers are sized from cells_, which works because cells_ is declared before them. A null
// weight pointer leaves its table at zero, and the table then counts as having no weights.
MonteCarloPlot::MonteCarloPlot(int cells, bool sharedRandom, const std::array<const double*, kTables>& weights)
    : cells_(std::max(cells, 0)), sharedRandom_(sharedRandom), xSamplers_(cells_), ySamplers_(cells_) {
  for (int t = 0; t < kTables; ++t) {
    tables_[t] = std::make_unique<distributionRint>(cells_);
    for (int i = 0; weights[t] && i < cells_; ++i) tables_[t]->SetWeight(i, weights[t][i]);
    hasWeights_[t] = tables_[t]->MakeCumulative();
  }
}

// Select the table first: a cell without weight in the current one gets no samplers here, even if
// another table gives it weight. The medians are then left untouched.
void MonteCarloPlot::SetCell(int index, const distribution& xWeights, const distribution& yWeights,
                             const distribution2& xAxis, const distribution2& yAxis, double xWidth1, double yWidth1,
                             double xWidth2, double yWidth2, double& xMedian, double& yMedian) {
  if (index < 0 || index >= cells_) return;
  const distributionRint& table = *tables_[current_];
  const double step = table.GetWeight(index) - (index > 0 ? table.GetWeight(index - 1) : 0.0);
  // The cell's own weight: its step in the running sums.
  if (step <= 0) return;
  xSamplers_[index] = std::make_unique<distributionR>(xWeights, xAxis, xWidth1, xWidth2);
  ySamplers_[index] = std::make_unique<distributionR>(yWeights, yAxis, yWidth1, yWidth2);
  xMedian = xSamplers_[index]->ValueAt(0.5);
  yMedian = ySamplers_[index]->ValueAt(0.5);
  xLow_ = std::min(xLow_, xAxis.LowX() - 5 * xSamplers_[index]->Spread());
  xHigh_ = std::max(xHigh_, xAxis.HighX() + 5 * xSamplers_[index]->Spread());
  yLow_ = std::min(yLow_, yAxis.LowX() - 5 * ySamplers_[index]->Spread());
  yHigh_ = std::max(yHigh_, yAxis.HighX() + 5 * ySamplers_[index]->Spread());
}

int MonteCarloPlot::SampleXY(double& x, double& y) {
  x = y = 0;
  if (!hasWeights_[current_]) return -1;
  const int k = tables_[current_]->SampleIndex();
  if (!xSamplers_[k] || !ySamplers_[k]) return -1;
  // With sharedRandom_ both profiles are read at the same cumulative fraction, which ties y to x;
  // the Gaussian smearing is still drawn separately for each.
  const double u = Random();
  x = std::clamp(xSamplers_[k]->Sample(u), xLow_, xHigh_);
  y = std::clamp(ySamplers_[k]->Sample(sharedRandom_ ? u : Random()), yLow_, yHigh_);
  return k;
}

int MonteCarloPlot::SelectTable(int t) {
  if (t >= 0 && t < kTables && hasWeights_[t]) current_ = t;
  return current_;
}

}  // namespace zefa
