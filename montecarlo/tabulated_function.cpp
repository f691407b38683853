/*
 * Samples a function once so that later calls can blend two stored values; before Tabulate and
 * after Clear, calls go straight to the function.
 */
#include "montecarlo/tabulated_function.h"

#include <algorithm>

namespace zefa {

void TabulatedFunction::Tabulate(double low, double high, int points) {
  values_.clear();
  if (!(high > low) || points < 2) return;
  low_ = low;
  step_ = (high - low) / (points - 1);
  values_.resize(points);
  for (int i = 0; i < points; ++i) values_[i] = f_(low + i * step_);
}

double TabulatedFunction::operator()(double x) const {
  const double u = values_.empty() ? -1 : (x - low_) / step_;
  if (!(u >= 0) || u > static_cast<double>(values_.size() - 1)) return f_(x);
  // At the last node u equals size - 1, and the limit keeps i + 1 inside: with 5 points, u = 4
  // gives i = 3 and w = 1.
  const size_t i = std::min(static_cast<size_t>(u), values_.size() - 2);
  const double w = u - static_cast<double>(i);
  return values_[i] + w * (values_[i + 1] - values_[i]);
}

}  // namespace zefa
