// distribution: the distribution of a sum of independent quantities, through
// Fourier transforms (any number of parts) or by direct summation (pairs).
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "numerics/complex.h"
#include "numerics/distribution.h"
#include "numerics/fft.h"

namespace zefa {
namespace {

struct CentredPart {
  distribution* part;
  double centre;
};

// A part whose grid or values are not all finite numbers makes the result empty.
bool PartsAreFinite(int count, distribution* const* parts) {
  return std::all_of(parts, parts + count, [](const distribution* part) { return !part || part->IsFinite(); });
}

// Turns every part rising and centres it on 0; this distribution's range
// becomes the sum of the centred ranges. Returns the sum of the centres.
double CentreParts(distribution& result, int count, distribution* const* parts,
                          std::vector<CentredPart>& centred) {
  double low = 0.0, high = 0.0, sum = 0.0;
  for (int k = 0; k < count; ++k) {
    distribution* part = parts[k];
    if (part == nullptr) continue;
    part->MakeRising();
    const double centre = (part->GetXmin() + part->GetXmax()) / 2;
    part->ShiftX(-centre);
    sum += centre;
    low += part->LowX();
    high += part->HighX();
    centred.push_back({part, centre});
  }
  result.SetRange(low, high);
  return sum;
}

// A part narrower than a step of the grid, put onto the grid by its mass: each of its
// points shares its trapezoid weight between the two grid points around it, so that the
// part keeps its integral and its mean, which sampling it at the grid points would not.
// A point that is not a finite number leaves the result empty.
distribution DepositedOnGrid(const distribution& part, const distribution& grid) {
  distribution onto(grid);
  onto.Clear();
  const double h = grid.GetStep();
  const int last = part.GetN();
  for (int j = 0; j <= last; ++j) {
    const double weight = part.GetValue(j) * part.GetStep() * (j == 0 || j == last ? 0.5 : 1.0) / h;
    const double cell = (part.GetX(j) - grid.GetXmin()) / h;
    if (!std::isfinite(weight) || std::isnan(cell)) {
      onto.Clear();
      return onto;
    }
    const double u = std::clamp(cell, 0.0, static_cast<double>(grid.GetN()));
    const int i = std::min(static_cast<int>(u), grid.GetN() - 1);
    onto.PutValue(i, onto.GetValue(i) + weight * (i + 1 - u));
    onto.PutValue(i + 1, onto.GetValue(i + 1) + weight * (u - i));
  }
  return onto;
}

// Integral (in the part's own values, trapezoid weights), mean and variance of a part.
struct PartMoments {
  double integral = 0;
  double mean = 0;
  double variance = 0;
};

PartMoments MomentsOf(const distribution& part) {
  double integral = 0, first = 0, second = 0;
  for (int j = 0; j <= part.GetN(); ++j) {
    const double w = part.GetValue(j) * (j == 0 || j == part.GetN() ? 0.5 : 1.0);
    integral += w;
    first += w * part.GetX(j);
    second += w * part.GetX(j) * part.GetX(j);
  }
  PartMoments m;
  m.integral = integral;
  if (integral > 0) {
    m.mean = first / integral;
    m.variance = std::max(second / integral - m.mean * m.mean, 0.0);
  }
  return m;
}

// A part up to two steps wide, put onto the grid with its integral, mean and variance: the
// m-fold convolution of a three-point stencil around the grid point nearest its mean, each
// stencil holding 1/m of the offset and of the variance (m = the variance in steps squared
// plus 1/4, rounded up, so that every weight can be positive). Where no non-negative
// stencil holds the offset (a part far narrower than the offset of its mean) and carry is
// given, the stencil holds the variance alone and *carry receives the offset, by which
// the caller shifts the result; without carry the part is deposited by its mass, which
// keeps integral and mean only.
distribution MomentsOnGrid(const distribution& part, const distribution& grid, double* carry) {
  const double h = grid.GetStep();
  const PartMoments moments = MomentsOf(part);
  const int n = grid.GetN();
  if (!(moments.integral > 0) || n < 2) return DepositedOnGrid(part, grid);
  const double mean = moments.mean;
  const double variance = moments.variance / (h * h);
  const double stencils = std::max(1.0, std::ceil(variance + 0.25));
  const double nearest = std::round((mean - grid.GetXmin()) / h);
  if (!(nearest - stencils >= 0 && nearest + stencils <= n)) return DepositedOnGrid(part, grid);  // NaN too
  const int m = static_cast<int>(stencils);
  const int k = static_cast<int>(nearest);
  double d = (mean - grid.GetX(k)) / h / m;
  double s = variance / m + d * d;
  if (s < std::fabs(d)) {
    if (!carry) return DepositedOnGrid(part, grid);
    *carry += mean - grid.GetX(k);
    d = 0;
    s = variance / m;
  }
  const double below = (s - d) / 2, above = (s + d) / 2, centre = 1 - s;
  if (below < 0 || above < 0 || centre < 0) return DepositedOnGrid(part, grid);
  std::vector<double> weights = {1.0};
  for (int i = 0; i < m; ++i) {
    std::vector<double> next(weights.size() + 2, 0.0);
    for (std::size_t j = 0; j < weights.size(); ++j) {
      next[j] += weights[j] * below;
      next[j + 1] += weights[j] * centre;
      next[j + 2] += weights[j] * above;
    }
    weights = std::move(next);
  }
  const double mass = moments.integral * part.GetStep() / h;
  distribution onto(grid);
  onto.Clear();
  for (std::size_t j = 0; j < weights.size(); ++j) onto.PutValue(k - m + static_cast<int>(j), mass * weights[j]);
  return onto;
}

// The integral of a part's piecewise-linear form, taken about its mean and its abscissae
// scaled by `scale` there, against each grid point's hat. The hats keep integral and mean
// and add to the variance the mean of (x - x_k)(x_k+1 - x), up to a quarter step squared.
std::vector<double> HatProjection(const distribution& part, const distribution& grid, double centre, double scale) {
  const double h = grid.GetStep(), hp = part.GetStep() * scale;
  const int n = grid.GetN(), last = part.GetN();
  std::vector<double> v(n + 1, 0.0);
  const double x0 = grid.GetXmin();
  for (int j = 0; j < last; ++j) {
    const double a = centre + (part.GetX(j) - centre) * scale, b = a + hp;
    const double fa = part.GetValue(j) / scale, fb = part.GetValue(j + 1) / scale;
    if (fa == 0 && fb == 0) continue;
    const auto value = [&](double x) { return fa + (fb - fa) * (x - a) / hp; };
    const double cell = std::floor((a - x0) / h);
    if (std::isnan(cell)) continue;
    int k = static_cast<int>(std::clamp(cell, 0.0, n - 1.0));
    for (double from = a; from < b; ++k) {
      k = std::min(k, n - 1);
      const double to = k == n - 1 ? b : std::min(b, x0 + (k + 1) * h);
      // Simpson's rule is exact for the product of two straight lines.
      const double mid = (from + to) / 2;
      const auto u = [&](double x) { return std::clamp((x - grid.GetX(k)) / h, 0.0, 1.0); };
      const double whole = (to - from) / 6 * (value(from) + 4 * value(mid) + value(to));
      const double upper = (to - from) / 6 * (value(from) * u(from) + 4 * value(mid) * u(mid) + value(to) * u(to));
      v[k] += (whole - upper) / h;
      v[k + 1] += upper / h;
      from = to;
    }
  }
  return v;
}

// A part on a grid no coarser than the result's, put onto the grid by its mass (so that a
// part with steep or cut edges does not gain or lose width by where its edges fall between
// the grid points): its hat projection, the part first narrowed about its mean by what the
// hats add to its variance, then a three-point stencil of non-negative weights for what is
// left of mean and variance. The projection's mean may differ from the part's (a part cut
// at unequal heights, like the uniform spread over a target's depth: its piecewise-linear
// form and its points' sum differ in mean); moving it by d steps with non-negative weights
// takes (|d| - d^2) steps squared of variance, so the part is narrowed by that much more.
// Null when the part is coarser than the grid or cannot be held so.
std::optional<distribution> ProjectedOnGrid(const distribution& part, const distribution& grid) {
  const double h = grid.GetStep(), hp = part.GetStep();
  const int n = grid.GetN();
  if (!(h > 0) || !(hp > 0) || hp > h || n < 2 || part.GetN() < 1) return std::nullopt;
  const PartMoments target = MomentsOf(part);
  if (!(target.integral > 0) || !(target.variance > 0)) return std::nullopt;
  double scale = 1, mean = 0, variance = 0;
  std::vector<double> v;
  for (int pass = 0; pass < 4; ++pass) {
    v = HatProjection(part, grid, target.mean, scale);
    double mass = 0, first = 0, second = 0;
    for (int k = 0; k <= n; ++k) {
      mass += v[k];
      first += v[k] * grid.GetX(k);
      second += v[k] * grid.GetX(k) * grid.GetX(k);
    }
    if (!(mass > 0)) return std::nullopt;
    mean = first / mass;
    variance = second / mass - mean * mean;
    const double shift = std::fabs(target.mean - mean) / h;
    const double excess = variance - target.variance + (shift - shift * shift) * h * h;
    if (excess <= 1e-9 * h * h) break;
    const double squared = scale * scale - excess / target.variance;
    if (!(squared > 0)) return std::nullopt;
    scale = std::sqrt(squared);
  }
  const double d = (target.mean - mean) / h;
  const double s = d * d - (variance - target.variance) / (h * h);
  if (s < std::fabs(d) - 1e-6 || s > 0.5) return std::nullopt;
  const double below = std::max((s - d) / 2, 0.0), above = std::max((s + d) / 2, 0.0), centre = 1 - s;
  distribution onto(grid);
  for (int k = 0; k <= n; ++k)
    onto.PutValue(k, centre * v[k] + (k + 1 <= n ? below * v[k + 1] : 0.0) + (k > 0 ? above * v[k - 1] : 0.0));
  return onto;
}

// A part at least a step wide onto the grid: projected by its mass, or sampled at the grid
// points where it cannot be (a coarser part, or one interpolated in logarithms).
distribution WideOnGrid(const distribution& part, const distribution& grid, int mode, bool logFlag) {
  if (!logFlag) {
    if (std::optional<distribution> projected = ProjectedOnGrid(part, grid)) return *std::move(projected);
  }
  distribution sampled(part);
  sampled.ResampleLike(grid, mode, logFlag);
  return sampled;
}

// A part onto the grid: put on by its mass when wide against a step, by its moments when
// narrower than one (carry receives any offset of its mean left out, see MomentsOnGrid),
// and a blend of the two in between, so that the result changes smoothly with the part's
// width.
void OntoGrid(distribution& part, const distribution& grid, int mode, bool logFlag, double& carry) {
  const double widthInSteps = part.RecomputeSigma() / grid.GetStep();
  if (widthInSteps >= 2) {
    part = WideOnGrid(part, grid, mode, logFlag);
    return;
  }
  if (widthInSteps <= 1) {
    part = MomentsOnGrid(part, grid, &carry);
    return;
  }
  const distribution deposited = MomentsOnGrid(part, grid, nullptr);
  const distribution wide = WideOnGrid(part, grid, mode, logFlag);
  part = deposited;
  const double w = widthInSteps - 1;
  for (int i = 0; i <= grid.GetN(); ++i) part.PutValue(i, w * wide.GetValue(i) + (1 - w) * deposited.GetValue(i));
}

// The mean of a centred part left out of the product (finer than the grid can hold): it
// enters as a point at its mean, not at the middle of its range.
double LeftOutMean(const distribution& part) {
  const PartMoments m = MomentsOf(part);
  return m.integral > 0 ? m.mean : 0.0;
}

void ShiftBack(distribution& result, double sum, const std::vector<CentredPart>& centred) {
  result.ShiftX(sum);
  for (const CentredPart& c : centred) c.part->ShiftX(c.centre);
}

}  // namespace

void distribution::Convolve(int count, distribution* const* parts, int mode, bool logFlag,
                            int normMode) {
  if (!PartsAreFinite(count, parts)) {
    Clear();
    return;
  }
  std::vector<CentredPart> centred;
  const double sum = CentreParts(*this, count, parts, centred);
  double maxStep = 0.0;
  for (const CentredPart& c : centred) maxStep = std::max(maxStep, std::fabs(c.part->GetStep()));
  for (const CentredPart& c : centred) {
    double x1, x2;
    if (c.part->PositiveExtent(x1, x2) == 0) c.part->AddGeometricTails();
  }
  std::vector<distribution*> taking;
  double leftOut = 0.0;
  for (const CentredPart& c : centred) {
    if (std::fabs(c.part->GetStep()) > maxStep / (n_ * 0.5)) taking.push_back(c.part);
    else leftOut += LeftOutMean(*c.part);
  }
  if (taking.size() >= 2) {
    if (IsPowerOfTwo(n_)) {
      MultiplySpectra(taking, mode, logFlag, normMode);
    } else {
      // The transforms need a power of two: convolve on the next finer such
      // grid over the same range and read the result back.
      distribution work(xmin_, xmax_, NextPowerOfTwo(n_));
      work.MultiplySpectra(taking, mode, logFlag, normMode);
      for (int i = 0; i <= n_; ++i) values_[i] = work.Interpolate(GetX(i), mode, logFlag);
      NormalizeToMax(normMode != 0);
    }
  } else if (taking.size() == 1) {
    Assign(*taking.front());
  }
  ShiftBack(*this, taking.empty() ? sum : sum + leftOut, centred);
  if (!IsFinite()) {  // parts too wide for the numbers to hold
    Clear();
    return;
  }
  CropToSignificant(mode, logFlag);
  ResetStatistics();
  Mean();
}

void distribution::MultiplySpectra(const std::vector<distribution*>& parts, int mode, bool logFlag,
                                   int normMode) {
  const int n = n_;
  std::vector<double> cosTable(n / 4 + 1), sinTable(n / 4 + 1), scratch(n);
  std::vector<int> powers(IntLog2(n) + 1);
  MakeRealFFTTables(cosTable.data(), sinTable.data(), powers.data(), n);
  std::vector<Complex> product(n, Complex(1.0, 0.0)), spectrum(n);
  double carried = 0;
  for (distribution* part : parts) {
    distribution copy(*part);
    OntoGrid(copy, *this, mode, logFlag, carried);
    if (normMode == 2) copy.AddGeometricTails();
    std::copy(copy.values_.begin(), copy.values_.begin() + n, scratch.begin());
    FFTReal(scratch.data(), spectrum.data(), cosTable.data(), sinTable.data(), powers.data(), n);
    for (int k = 0; k < n; ++k) product[k] = ComplexMultiply(product[k], spectrum[k]);
  }
  for (int k = 1; k < n / 2; ++k) product[n - k] = ComplexConjugate(product[k]);
  std::vector<Complex> plus(n), minus(n);
  MakeTwiddleTables(plus.data(), minus.data(), n);
  FFTComplex(product.data(), minus.data(), n);

  // Every part is centred on the middle point, so the sum of m parts lies at
  // m N/2: half a turn for an even count.
  const int half = n / 2;
  const bool even = parts.size() % 2 == 0;
  for (int i = 0; i < n; ++i) {
    const int source = even ? (i + half) % n : i;
    values_[i] = product[source].re / n;
  }
  values_[n] = 0.0;
  NormalizeToMax(normMode != 0);
  if (carried != 0) ShiftX(carried);
}

void distribution::ConvolvePair(distribution* const pair[2], int mode, bool logFlag,
                                bool keepSmall) {
  if (!PartsAreFinite(2, pair)) {
    Clear();
    return;
  }
  std::vector<CentredPart> centred;
  const double sum = CentreParts(*this, 2, pair, centred);
  double maxStep = 0.0;
  for (const CentredPart& c : centred) maxStep = std::max(maxStep, std::fabs(c.part->GetStep()));
  std::vector<distribution*> taking;
  double leftOut = 0.0;
  for (const CentredPart& c : centred) {
    if (std::fabs(c.part->GetStep()) > maxStep / (n_ * 0.5 - 1)) taking.push_back(c.part);
    else leftOut += LeftOutMean(*c.part);
  }
  if (taking.size() == 2) {
    // Direct sum: every positive point of the first part carries a shifted copy of the second.
    distribution& first = *taking[0];
    Clear();
    distribution shifted(*taking[1]);  // one buffer for every shift
    for (int j = 0; j <= first.n_; ++j) {
      if (first.values_[j] <= 0) continue;
      shifted = *taking[1];
      shifted.ShiftX(first.GetX(j));
      for (int i = 0; i <= n_; ++i) {
        AddValue(i, shifted.Interpolate(GetX(i), mode, logFlag) * first.values_[j]);
      }
    }
    NormalizeToMax(keepSmall);
  } else if (taking.size() == 1) {
    Assign(*taking.front());
  }
  ShiftBack(*this, taking.empty() ? sum : sum + leftOut, centred);
  if (!IsFinite()) {
    Clear();
    return;
  }
  ResetStatistics();
  Mean();
}

}  // namespace zefa
