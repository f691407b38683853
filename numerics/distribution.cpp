// distribution: the record, its values and texts, and the grid.
#include "numerics/distribution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "numerics/array_order.h"
#include "numerics/distribution_debug_log.h"
#include "settings/point_count.h"

namespace zefa {

int gCentroidHalfWidth = 2;

// The divisor max(n, 1) keeps the step finite for a grid of one point. Equal ends would give a
// step of 0, so the grid is rebuilt around 0: n = 4 gives step 1e-5 on [-2e-5, 2e-5], whatever the
// common end was.
distribution::distribution(double xmin, double xmax, int n, const char* unit, const char* name)
    : xmin_(xmin), xmax_(xmax), n_(n < 0 ? gDefaultBinCount : n) {
  step_ = (xmax_ - xmin_) / std::max(n_, 1);
  if (step_ == 0.0) {
    step_ = 1e-5;
    xmax_ = n_ * 0.5 * 1e-5;
    xmin_ = -xmax_;
  }
  SetName(name);
  SetUnit(unit);
  values_.assign(n_ + 1, 0.0);
  ResetStatistics();
}

distribution::distribution(const distribution& other)
    : xmin_(other.xmin_),
      xmax_(other.xmax_),
      n_(other.n_),
      mean_(other.mean_),
      sigma_(other.sigma_),
      maximum_(other.maximum_),
      minimum_(other.minimum_),
      values_(other.values_),
      unit_(other.unit_),
      name_(other.name_) {
  // The step is derived from the copied ends instead of being copied. The spline members keep
  // their defaults, empty and not valid, so the copy has to prepare its own.
  RecomputeStep();
}

distribution& distribution::Assign(const distribution& other) {
  if (this == &other) return *this;
  // With an unchanged N the spline array keeps its storage, but its contents belong to the old
  // values, hence the flag cleared further down.
  if (other.n_ != n_) spline_.clear();
  xmin_ = other.xmin_;
  xmax_ = other.xmax_;
  n_ = other.n_;
  RecomputeStep();
  unit_ = other.unit_;
  name_ = other.name_;
  values_ = other.values_;
  mean_ = other.mean_;
  sigma_ = other.sigma_;
  maximum_ = other.maximum_;
  minimum_ = other.minimum_;
  splineValid_ = false;
  return *this;
}

void distribution::RecomputeStep() { step_ = (xmax_ - xmin_) / std::max(n_, 1); }

// --- Values and texts ----------------------------------------------------------

void distribution::SetValue(int i, double v) {
  values_[i] = v;
  ResetStatistics();
  // Clamping comes after the raw store. std::max returns its first argument when the comparison
  // fails, so a NaN stays in the array and IsFinite can still report it.
  values_[i] = std::max(values_[i], 0.0);
}

void distribution::PutValue(int i, double v) {
  values_[i] = v;
  ResetStatistics();
}

void distribution::AddValue(int i, double v) { SetValue(i, values_[i] + v); }

void distribution::MultiplyValue(int i, double f) { SetValue(i, values_[i] * f); }

void distribution::ScaleValueAt(int i, double f) { PutValue(i, values_[i] * f); }

const char* distribution::GetUnit() const { return unit_ ? unit_->c_str() : "unit"; }
const char* distribution::GetName() const { return name_ ? name_->c_str() : "dim"; }
const char* distribution::UnitText() const { return unit_ ? unit_->c_str() : nullptr; }
const char* distribution::NameText() const { return name_ ? name_->c_str() : nullptr; }

void distribution::SetUnit(const char* text) {
  unit_ = text ? std::optional<std::string>(text) : std::nullopt;
}

void distribution::SetName(const char* text) {
  name_ = text ? std::optional<std::string>(text) : std::nullopt;
}

void distribution::SetValues(const double* values) {
  std::copy(values, values + n_ + 1, values_.begin());
  ResetStatistics();
}

void distribution::SetValuesToX() {
  for (int i = 0; i <= n_; ++i) values_[i] = GetX(i);
  ResetStatistics();
}

void distribution::ScaleValues(double f) {
  for (double& v : values_) v *= f;
  ScaleCachedExtrema(f);
}

// Unknown extrema are sentinels and must not be scaled. A negative factor exchanges the two roles:
// maximum 5 with an unknown minimum and f = -2 becomes minimum -10, and the maximum is set back to
// its own "not known" sentinel, since the swap had put the minimum's there.
void distribution::ScaleCachedExtrema(double f) {
  const bool maximumKnown = maximum_ != kSearchMaxStart;
  const bool minimumKnown = minimum_ != kSearchMinStart;
  if (maximumKnown) maximum_ *= f;
  if (minimumKnown) minimum_ *= f;
  if (f < 0) {
    std::swap(maximum_, minimum_);
    if (!maximumKnown) minimum_ = kSearchMinStart;
    if (!minimumKnown) maximum_ = kSearchMaxStart;
  }
}

void distribution::AddConstant(double c) {
  if (c == 0.0) return;
  for (double& v : values_) v += c;
  ResetStatistics();
}

void distribution::MultiplyBySin(bool degrees) {
  const double toRadians = degrees ? kDegToRad : 0.001;
  for (int i = 0; i <= n_; ++i) MultiplyValue(i, std::sin(std::fabs(GetX(i)) * toRadians));
}

void distribution::DivideBySin(bool degrees) {
  const double toRadians = degrees ? kDegToRad : 0.001;
  for (int i = 0; i <= n_; ++i) {
    const double s = std::sin(std::fabs(GetX(i)) * toRadians);
    // Where the sine is 0 the value is left alone, which avoids dividing by zero. A table that
    // MultiplyBySin set to 0 at x = 0 therefore still holds 0 there, and the next loop can fill
    // it.
    if (GetX(i) != 0 && s != 0) values_[i] /= s;
  }
  // A lone zero among positive neighbours is filled from the parabola through them.
  for (int i = 1; i <= n_ - 2; ++i) {
    if (values_[i] != 0 || values_[i - 1] * values_[i + 1] * values_[i + 2] == 0) continue;
    // SetValue clamps, so a parabola that dips below zero at this point leaves 0.
    SetValue(i, InterpolateParabola(GetX(i - 1), values_[i - 1], GetX(i + 1), values_[i + 1],
                                    GetX(i + 2), values_[i + 2], GetX(i)));
  }
  // The divisions write to the array directly, so the statistics must be reset even when no point
  // was filled.
  ResetStatistics();
}

void distribution::Clear() {
  std::fill(values_.begin(), values_.end(), 0.0);
  mean_ = xmin_;
  sigma_ = 0.0;
  maximum_ = 0.0;
  minimum_ = 0.0;
  splineValid_ = false;
}

bool distribution::IsFinite() const {
  return std::isfinite(xmin_) && std::isfinite(xmax_) && std::isfinite(step_) &&
         std::all_of(values_.begin(), values_.end(), [](double v) { return std::isfinite(v); });
}

// Dropping the spline here means that every setter ending in this call also forces the spline to
// be prepared again.
void distribution::ResetStatistics() {
  mean_ = kAbsentValue;
  sigma_ = 0.0;
  maximum_ = kSearchMaxStart;
  minimum_ = kSearchMinStart;
  splineValid_ = false;
}

// --- Grid --------------------------------------------------------------------------

void distribution::ScaleX(double f, bool makeRising) {
  if (f == 1.0) return;
  if (f == 0.0) xmin_ = xmax_ = 0.0;
  // Both tests must hold: f = 1e-6 collapses a grid of step 0.01 (new step 1e-8) but merely scales
  // one of step 1.
  if (std::fabs(f * step_) < 1e-7 && std::fabs(f) < 1e-5) {
    const double centre = f == 0.0 ? 0.0 : Mean();
    xmin_ = centre - 1e-5;
    xmax_ = centre + 1e-5;
    RecomputeStep();
    std::fill(values_.begin(), values_.end(), 1.0);
    mean_ = centre;
    sigma_ = 1e-5;
    splineValid_ = false;
    return;
  }
  xmin_ *= f;
  xmax_ *= f;
  RecomputeStep();
  splineValid_ = false;
  // The cached moments follow the grid; turning the grid around resets them.
  if (mean_ != kAbsentValue) {
    // The mean takes the sign of f while the width stays positive: mean 3 and sigma 0.5 with f =
    // -2 become -6 and 1.
    mean_ *= f;
    sigma_ *= std::fabs(f);
  }
  if (makeRising) MakeRising();
}

void distribution::SetRange(double x1, double x2) {
  xmin_ = x1;
  xmax_ = x2;
  RecomputeStep();
  splineValid_ = false;
  mean_ = xmin_ + n_ * step_ * 0.5;
  sigma_ = 0.0;
  maximum_ = 0.0;
  minimum_ = 0.0;
}

double distribution::LowX() const { return std::min(xmin_, xmax_); }
double distribution::HighX() const { return std::max(xmin_, xmax_); }
int distribution::LowIndex() const { return xmax_ <= xmin_ ? n_ : 0; }
int distribution::HighIndex() const { return xmin_ <= xmax_ ? n_ : 0; }

int distribution::Direction() const {
  if (xmax_ > xmin_) return 1;
  if (xmax_ < xmin_) return -1;
  return 0;
}

int distribution::IndexOf(double x) const {
  // On a falling grid both differences change sign, so t still runs from 0 to N. On 0..10 with N =
  // 5, x = 4.9 gives t = 2.45 and index 2, while x = 5 gives 2.5 and index 3.
  const double t = xmax_ == xmin_ ? 0.0 : n_ * (x - xmin_) / (xmax_ - xmin_);
  // Clamping precedes the cast because converting a double outside the range of int is undefined.
  if (t > n_) return n_;
  if (!(t >= 0)) return 0;  // below the grid, or not a number
  return static_cast<int>(t + 0.5);
}

int distribution::FindBracket(double x, int& i1, int& i2) const {
  i1 = i2 = 0;
  const int direction = Direction();
  if (direction == 0) return -2;
  if (x < LowX() || x > HighX()) return -1;
  for (int i = 0; i <= n_; ++i) {
    const double xi = GetX(i);
    // An exact hit returns the points on both sides, not the point itself: on 0..4 with step 1, x
    // = 2 gives 1 and 3, whereas x = 2.5 gives 2 and 3.
    if (xi == x) {
      i1 = std::max(i - 1, 0);
      i2 = std::min(i + 1, n_);
      return 0;
    }
    if ((direction > 0 && xi > x) || (direction < 0 && xi < x)) {
      i1 = std::max(i - 1, 0);
      i2 = i;
      return 1;
    }
  }
  // A NaN gets here, since it fails every comparison above.
  return -3;
}

void distribution::ShiftX(double d) {
  if (d == 0.0) return;
  xmin_ += d;
  xmax_ += d;
  RecomputeStep();
  splineValid_ = false;
  if (mean_ != kAbsentValue) mean_ += d;
}

void distribution::MakeRising() {
  if (xmax_ >= xmin_) return;
  // Values and ends are reversed together, so each x keeps its value.
  ReverseArray(n_ + 1, values_.data());
  std::swap(xmin_, xmax_);
  RecomputeStep();
  ResetStatistics();
}

void distribution::TrimZeroEnds() {
  int lo = 0;
  while (lo < n_ - 1 && values_[lo] == 0.0) ++lo;
  int hi = n_;
  while (hi > 1 && values_[hi] == 0.0) --hi;
  // In an all-zero table the scans cross: N = 5 stops at lo = 4 and hi = 1, and a single point is
  // kept.
  if (hi < lo) lo = hi;
  KeepPoints(lo, hi);
  ResetStatistics();
}

// Needs 0 <= lo <= hi <= N. The step is unchanged, and N is updated last because the new upper end
// is computed from the old one: 0..10 with N = 10, keeping 2..7, becomes 2..7 with N = 5. Cached
// statistics are left to the caller.
void distribution::KeepPoints(int lo, int hi) {
  values_ = std::vector<double>(values_.begin() + lo, values_.begin() + hi + 1);
  xmin_ += lo * step_;
  xmax_ -= (n_ - hi) * step_;
  n_ = hi - lo;
}

void distribution::DebugDump(const char* label) const {
  std::FILE* log = DistributionDebugLog();
  if (log == nullptr) return;
  // The maximum is written as cached, so the "not known" sentinel appears if nothing has computed
  // it.
  std::fprintf(log, "%s\t%f\t%f\t%f\t%f\t%s\t%s", label, xmin_, xmax_, step_, maximum_, GetUnit(),
               GetName());
  for (double v : values_) std::fprintf(log, "\t%f", v);
  std::fputs("\n", log);
}

void distribution::DebugLabel(const char* name, const char* blockLabel, const char* text,
                              int plane) const {
  if (DistributionDebugLog() == nullptr) return;
  char label[256];
  // snprintf cuts a label that is too long to 255 characters plus the terminator.
  std::snprintf(label, sizeof label, "\"%s\"-block %s %s %d", blockLabel, text, name, plane);
  DebugDump(label);
}

}  // namespace zefa
