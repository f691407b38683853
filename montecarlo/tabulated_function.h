#pragma once
// TabulatedFunction: a smooth function of one variable sampled on an even grid and read by
// linear interpolation; outside the grid (or without one) the function itself is called.
#include <functional>
#include <utility>
#include <vector>

namespace zefa {

class TabulatedFunction {
 public:
  explicit TabulatedFunction(std::function<double(double)> f) : f_(std::move(f)) {}
  // The function at `points` (at least 2) even steps over [low, high]; an empty range keeps
  // no grid.
  void Tabulate(double low, double high, int points);
  void Clear() { values_.clear(); }
  double operator()(double x) const;

 private:
  std::function<double(double)> f_;
  std::vector<double> values_;
  double low_ = 0;
  double step_ = 0;
};

}  // namespace zefa
