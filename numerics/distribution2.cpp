// distribution2: the record, its points, their order and the range.
#include "numerics/distribution2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/constants.h"
#include "numerics/array_order.h"
#include "numerics/distribution_debug_log.h"

namespace zefa {

// Keeps a list of points with their own x values in step with the range, step and count of the
// base class. The constructors, assignments and setters fill the x array from a uniform grid or
// from another list, and UpdateRange then copies the end x values into the base range, so xmin
// exceeds xmax on a falling list. CurrentXOrder works out extent and direction on demand and
// caches them until XChanged marks them stale, so code that writes x has to reach XChanged. SetX
// leaves the range alone, so a series of single edits must end with UpdateRange.
distribution2::distribution2(double xmin, double xmax, int n, const char* unit, const char* name)
    : distribution(xmin, xmax, n, unit, name), x_(n_ + 1) {
  for (int i = 0; i <= n_; ++i) x_[i] = GetX(i);
  UpdateRange();
}

distribution2::distribution2(const distribution& source) : distribution(source), x_(n_ + 1) {
  for (int i = 0; i <= n_; ++i) x_[i] = source.GetX(i);
}

distribution2::distribution2(const distribution2& other) : distribution(other), x_(other.x_) {
  UpdateRange();
}

distribution2& distribution2::Assign(const distribution& source) {
  if (this == &source) return *this;
  distribution::Assign(source);
  x_.resize(n_ + 1);
  for (int i = 0; i <= n_; ++i) x_[i] = GetX(i);
  XChanged();
  return *this;
}

distribution2& distribution2::AssignData(const distribution2& source) {
  if (this == &source) return *this;
  splineValid_ = false;
  distribution::Assign(source);
  x_ = source.x_;
  XChanged();
  return *this;
}

// --- Points ----------------------------------------------------------------------------

void distribution2::AddToBin(int i, double v) { PutValue(i, values_[i] + v); }

void distribution2::SetX(int i, double x) {
  x_[i] = x;
  XChanged();
  ResetStatistics();
}

void distribution2::SetPoint(int i, double x, double value) {
  SetX(i, x);
  SetValue(i, value);
}

void distribution2::PutPoint(int i, double x, double value) {
  SetX(i, x);
  PutValue(i, value);
}

void distribution2::SetXValues(const double* xs) {
  std::copy(xs, xs + n_ + 1, x_.begin());
  ResetStatistics();
  UpdateRange();
}

void distribution2::CopyX(const distribution2& other) { SetXValues(other.x_.data()); }

void distribution2::SetXFromGrid(const distribution& grid) {
  for (int i = 0; i <= n_; ++i) x_[i] = grid.GetX(i);
  ResetStatistics();
  UpdateRange();
}

void distribution2::ExtractX(double* out) {
  std::copy(x_.begin(), x_.end(), out);
  for (int i = 0; i <= n_; ++i) x_[i] = GetX(i);
  XChanged();
  ResetStatistics();
}

void distribution2::SwapXAndValues() {
  std::swap(x_, values_);
  ResetStatistics();
  UpdateRange();
}

void distribution2::ReplacePoints(std::vector<double> x, std::vector<double> values) {
  // n_ counts intervals, one fewer than the points: four x values give n_ = 3. Both arrays must
  // have the same length and hold at least one point, since UpdateRange reads x_[0] and x_[n_].
  n_ = static_cast<int>(x.size()) - 1;
  x_ = std::move(x);
  values_ = std::move(values);
  spline_.clear();
  UpdateRange();
  ResetStatistics();
}

void distribution2::KeepPoints(int lo, int hi) {
  // Point hi is kept too, hence the + 1: lo = 2 and hi = 5 keep four points.
  ReplacePoints(std::vector<double>(x_.begin() + lo, x_.begin() + hi + 1),
                std::vector<double>(values_.begin() + lo, values_.begin() + hi + 1));
}

// --- Order and range ---------------------------------------------------------------------

void distribution2::UpdateRange() {
  XChanged();
  xmin_ = x_[0];
  xmax_ = x_[n_];
  RecomputeStep();
}

void distribution2::MakeRising() {
  if (x_[0] > x_[n_]) {
    // Both arrays are reversed together, so each value stays with its x.
    ReverseArray(n_ + 1, values_.data());
    ReverseArray(n_ + 1, x_.data());
  }
  UpdateRange();
  ResetStatistics();
}

int distribution2::SortByX(int* index) {
  const int direction = Direction();
  if (direction != 0) {
    // Even a rising list gets its range refreshed, because SetX may have moved an end point
    // without updating xmin and xmax.
    if (direction > 0) UpdateRange();
    else MakeRising();
    if (index != nullptr) {
      for (int i = 0; i < n_; ++i) index[i] = i;
    }
    return 0;
  }
  for (int i = 0; i < n_; ++i) {
    const int smallest = static_cast<int>(std::min_element(x_.begin() + i, x_.end()) - x_.begin());
    if (smallest != i) {
      std::swap(x_[i], x_[smallest]);
      std::swap(values_[i], values_[smallest]);
    }
    // index records swap partners, not a permutation: x = {3, 1, 2} gives index {1, 2}. Swapping
    // entry i with entry index[i], for i rising from 0, brings a parallel array into the same
    // order.
    if (index != nullptr) index[i] = smallest;
  }
  UpdateRange();
  ResetStatistics();
  return 1;
}

void distribution2::ScaleX(double f, bool resort) {
  if (f == 1.0) return;
  // Both limits must hold: f = 1e-6 with a step of 0.5 gives 5e-7 and collapses, while a step of
  // 100 gives 1e-4 and is scaled normally.
  if (std::fabs(f * step_) < 1e-6 && std::fabs(f) < 1e-5) {
    SetRange(-1e-5, 1e-5);
    std::fill(values_.begin(), values_.end(), 0.0);
    values_[n_ / 2] = 1.0;
    return;
  }
  for (double& x : x_) x *= f;
  UpdateRange();
  ResetStatistics();
  // A negative f turns a rising list into a falling one: {1, 2, 3} times -2 is {-2, -4, -6}, which
  // MakeRising reverses.
  if (resort) MakeRising();
}

void distribution2::SetRange(double x1, double x2) {
  distribution::SetRange(x1, x2);
  for (int i = 0; i <= n_; ++i) x_[i] = GetX(i);
  UpdateRange();
  ResetStatistics();
}

const distribution2::XOrder& distribution2::CurrentXOrder() const {
  if (!xOrderValid_) {
    xOrder_.lowIndex = static_cast<int>(std::min_element(x_.begin(), x_.end()) - x_.begin());
    xOrder_.highIndex = static_cast<int>(std::max_element(x_.begin(), x_.end()) - x_.begin());
    xOrder_.low = x_[xOrder_.lowIndex];
    xOrder_.high = x_[xOrder_.highIndex];
    xOrder_.direction = ArrayDirection(x_.data(), n_ + 1);
    xOrderValid_ = true;
  }
  return xOrder_;
}

int distribution2::LowIndex() const { return CurrentXOrder().lowIndex; }
int distribution2::HighIndex() const { return CurrentXOrder().highIndex; }
double distribution2::LowX() const { return CurrentXOrder().low; }
double distribution2::HighX() const { return CurrentXOrder().high; }
int distribution2::Direction() const { return CurrentXOrder().direction; }

int distribution2::MinValidIndex() const {
  int found = -1;
  for (int i = 0; i <= n_; ++i) {
    if (x_[i] != kAbsentValue && (found < 0 || x_[i] < x_[found])) found = i;
  }
  // When every x is absent, found stays -1 and index 0 is returned, so MinValidX then yields the
  // absent marker itself.
  return std::max(found, 0);
}

int distribution2::MaxValidIndex() const {
  int found = -1;
  for (int i = 0; i <= n_; ++i) {
    if (x_[i] != kAbsentValue && (found < 0 || x_[i] > x_[found])) found = i;
  }
  return std::max(found, 0);
}

double distribution2::MinValidX() const { return x_[MinValidIndex()]; }
double distribution2::MaxValidX() const { return x_[MaxValidIndex()]; }

double distribution2::LowestXWithValue(const double* weights) const {
  const double* w = weights != nullptr ? weights : values_.data();
  int found = -1;
  for (int i = 0; i <= n_; ++i) {
    if (w[i] != 0 && (found < 0 || x_[i] < x_[found])) found = i;
  }
  return found < 0 ? x_[0] : x_[found];
}

double distribution2::HighestXWithValue(const double* weights) const {
  const double* w = weights != nullptr ? weights : values_.data();
  int found = -1;
  for (int i = 0; i <= n_; ++i) {
    if (w[i] != 0 && (found < 0 || x_[i] > x_[found])) found = i;
  }
  return found < 0 ? x_[n_] : x_[found];
}

int distribution2::XTrend() const {
  double first = 0.0, second = 0.0;
  // Weights fall from n_ / 2 at the ends to 1 nearest the middle, so the outer points count most.
  // For x = {0, 1, 2, 3, 4} the sums are 2*0 + 1*1 = 1 and 2*4 + 1*3 = 11, giving 1. Equal sums,
  // or n_ below 2, give -1.
  for (int k = 0; k < n_ / 2; ++k) {
    const double weight = n_ / 2 - k;
    first += weight * x_[k];
    second += weight * x_[n_ - k];
  }
  return second > first ? 1 : -1;
}

void distribution2::DebugDump(const char* label) const {
  std::FILE* log = DistributionDebugLog();
  if (log == nullptr) return;
  std::fprintf(log, "%s\t%f\t%f\t%f\t%f\t%s\t%s", label, 0.0, static_cast<double>(n_ + 1), 1.0,
               1.0, GetUnit(), GetName());
  for (double x : x_) std::fprintf(log, "\t%f", x);
  std::fputs("\n", log);
}

}  // namespace zefa
