// distribution: analytic shapes, smoothing and Gaussian folding.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/constants.h"
#include "numerics/distribution.h"
#include "numerics/savitzky_golay.h"

namespace zefa {
namespace {

// Values of the smoothed edge points, from the half-height point outwards.
constexpr std::array<double, 4> kEdgeValues = {0.0625959368, 0.001959877, 1.53527e-05, 1e-07};

double Gaussian(double d, double sigma) { return std::exp(-d * d / (2 * sigma * sigma)); }

}  // namespace

void distribution::SetGaussian(double from, double to, double mean, double sigma) {
  sigma = std::max(sigma, kSigmaFloor);
  // from and to are offsets from the mean; one close to 0 is moved to 3e-6 on its side so that two
  // zero offsets cannot give an empty range.
  if (std::fabs(from) < kSigmaFloor) from = -3e-6;
  if (std::fabs(to) < kSigmaFloor) to = 3e-6;
  SetRange(mean + std::min(from, to), mean + std::max(from, to));
  for (int i = 0; i <= n_; ++i) values_[i] = Gaussian(mean - GetX(i), sigma);
  ResetStatistics();
  // Set after ResetStatistics, which would discard them. The nominal values are kept even when the
  // range cuts off part of the curve, and MinValue is called only to fill minimum_.
  mean_ = mean;
  sigma_ = sigma;
  maximum_ = 1.0;
  MinValue();
}

void distribution::SetGaussianRange(double x1, double x2, double centre, double sigma) {
  SetAsymmetricGaussianRange(x1, x2, centre, sigma, sigma);
}

void distribution::SetGaussianFromRecord(const double record[4], bool positiveOnly) {
  // The record is centre, sigma, lower and upper limit, the same layout that Summary fills.
  double lower = record[2];
  if (positiveOnly && lower < 0) lower = 0;
  SetGaussianRange(lower, record[3], record[0], record[1]);
}

void distribution::SetAsymmetricGaussianRange(double x1, double x2, double centre,
                                              double sigmaLeft, double sigmaRight) {
  sigmaLeft = std::max(sigmaLeft, kSigmaFloor);
  sigmaRight = std::max(sigmaRight, kSigmaFloor);
  if (x1 == x2) x2 = x1 + 0.1;
  SetRange(std::min(x1, x2), std::max(x1, x2));
  for (int i = 0; i <= n_; ++i) {
    const double d = GetX(i) - centre;
    values_[i] = Gaussian(d, d > 0 ? sigmaRight : sigmaLeft);
  }
  ResetStatistics();
}

void distribution::SetAsymmetricGaussian(double from, double to, double centre, double sigmaLeft,
                                         double sigmaRight, bool normalize) {
  sigmaLeft = std::max(sigmaLeft, kSigmaFloor);
  sigmaRight = std::max(sigmaRight, kSigmaFloor);
  const double root = std::sqrt(2 * std::numbers::pi);
  const double heightLeft = normalize ? 1 / (root * sigmaLeft) : 1.0;
  const double heightRight = normalize ? 1 / (root * sigmaRight) : 1.0;
  SetRange(centre + from, centre + to);
  for (int i = 0; i <= n_; ++i) {
    const double d = GetX(i) - centre;
    // With normalize each full half has area 1/2 and the heights differ at the centre, so a point
    // exactly there takes their average: sigmas 1 and 2 give 0.399, 0.199 and 0.299.
    if (d == 0) values_[i] = (heightLeft + heightRight) / 2;
    else if (d < 0) values_[i] = heightLeft * Gaussian(d, sigmaLeft);
    else values_[i] = heightRight * Gaussian(d, sigmaRight);
  }
  ResetStatistics();
}

void distribution::SetRectangle(double width, double centre) {
  // The width takes n_ - 2 intervals and one more on each side holds the edge: n_ = 10 and width 8
  // give step 1, a grid from -5 to 5 around the centre, and 1 from -4 to 4.
  const double step = width / std::max(n_ - 2, 1);
  SetRange(centre - width / 2 - step, centre + width / 2 + step);
  step_ = step;
  for (int i = 1; i < n_; ++i) values_[i] = 1.0;
  values_[0] = values_[n_] = 1e-4;
  ResetStatistics();
  mean_ = centre;
  maximum_ = 1.0;
  minimum_ = 1.0;
}

void distribution::SetRectangleSmoothed(double width, double centre, bool smooth) {
  if (!smooth) {
    SetRectangle(width, centre);
    return;
  }
  // k is the number of points on either side of half height in each edge. With n_ = 100, k is 3
  // and the step is width / 94, so the half-height points 3 and 97 lie one width apart.
  const int k = n_ > 128 ? 4 : n_ > 64 ? 3 : n_ > 32 ? 2 : n_ > 16 ? 1 : 0;
  const double step = std::fabs(width) / std::max(n_ - 2 * k, 1);
  SetRange(centre - n_ * step / 2, centre + n_ * step / 2);
  std::fill(values_.begin(), values_.end(), 1.0);
  if (k > 0) {
    values_[k] = values_[n_ - k] = 0.5;
    for (int j = 1; j <= k; ++j) {
      const double edge = kEdgeValues[j - 1];
      values_[k - j] = values_[n_ - k + j] = edge;
      values_[k + j] = values_[n_ - k - j] = 1 - edge;
    }
  }
  ResetStatistics();
  mean_ = centre;
  maximum_ = 1.0;
}

void distribution::SetLine(double x1, double y1, double x2, double y2) {
  if (x1 == x2 || std::fabs(x2 - x1) < 1e-20) x2 = x1 + 0.1;
  SetRange(x1, x2);
  const double slope = (y2 - y1) / (x2 - x1);
  values_[0] = y1;
  for (int i = 1; i <= n_; ++i) values_[i] = values_[i - 1] + slope * step_;
  ResetStatistics();
  maximum_ = std::max(y1, y2);
  minimum_ = std::min(y1, y2);
}

void distribution::SetRamp(double x1, double x2, bool rising) {
  SetLine(std::min(x1, x2), rising ? 0.0 : 1.0, std::max(x1, x2), rising ? 1.0 : 0.0);
}

void distribution::SetPolynomialBell(double x1, double x2) {
  SetRange(-1.0, 1.0);
  for (int i = 0; i <= n_ / 2; ++i) {
    const double u = GetX(i) * GetX(i);
    const double p = 1 - 0.910883586 * u + 1.353527683 * u * u - 1.309262923 * u * u * u;
    values_[i] = values_[n_ - i] = std::max(p, 0.0);
  }
  if (x1 == x2) x2 = x1 + 0.1;
  // The bell is computed on -1..1 and then moved to the wanted limits, which relies on SetRange
  // leaving the values alone. Its ends are not 0: u = 1 gives about 0.133.
  SetRange(std::min(x1, x2), std::max(x1, x2));
}

// width is the sigma of the Gaussians but the half-width of the rectangle and the bell; kind 1
// also cuts its Gaussian at one sigma.
void distribution::SetShape(int kind, double centre, double width) {
  switch (kind) {
    case 1:
      SetGaussian(-width, width, centre, width);
      break;
    case 2:
      SetRectangleSmoothed(2 * width, centre, true);
      break;
    case 3:
      SetPolynomialBell(centre - width, centre + width);
      break;
    default:
      // The whole Gaussian: the tails beyond 3 sigma (0.27 %) reach slits that
      // image the spot at a few sigma.
      SetGaussian(-kBeamGaussianReach * width, kBeamGaussianReach * width, centre, width);
      break;
  }
}

void distribution::SetSmearedRectangle(double width, double centre, double sigma) {
  if (width <= 0) width = 0.1;
  if (sigma <= 0) sigma = width / std::max(n_, 1) * 0.25;
  distribution rectangle(0.0, 1.0, n_);
  rectangle.SetRectangleSmoothed(width, centre, true);
  distribution gaussian(0.0, 1.0, n_);
  gaussian.SetGaussian(-5 * sigma, 5 * sigma, 0.0, sigma);
  distribution* parts[2] = {&rectangle, &gaussian};
  Convolve(2, parts, 4, false, 0);
}

void distribution::SetDifferenceOfUniforms(double a1, double a2, double b1, double b2) {
  if (a1 > a2) std::swap(a1, a2);
  if (b1 > b2) std::swap(b1, b2);
  distribution first(0.0, 1.0, n_);
  // The first rectangle is mirrored about 0, so the convolution, which distributes a sum, gives b
  // - a. For a in 1..3 and b in 10..14 the result is centred at 10 and reaches from about 7 to 13.
  first.SetRectangleSmoothed(a2 - a1, -(a1 + a2) / 2, true);
  distribution second(0.0, 1.0, n_);
  second.SetRectangleSmoothed(b2 - b1, (b1 + b2) / 2, true);
  distribution* parts[2] = {&first, &second};
  Convolve(2, parts, 4, false, 0);
  NormalizeToMax(false);
}

void distribution::FoldGaussian(int i1, int i2, double sigma) {
  if (!std::isfinite(sigma)) {  // spread over no finite width: nothing is left
    Clear();
    return;
  }
  const std::vector<double> copy = values_;
  // sigma is in grid steps here. The clamp comes before the cast because a huge sigma would not
  // fit an int; a sigma of 1.6 gives a reach of 6 points.
  const int reach = static_cast<int>(std::clamp(4 * sigma, 0.0, static_cast<double>(n_)));
  const double width = std::max(step_ * sigma, 1e-10);
  i1 = std::max(i1, 0);
  i2 = std::min(i2, n_);
  if (i2 <= i1) {
    i1 = 0;
    i2 = n_;
  }
  for (int i = i1; i <= i2; ++i) {
    // Points that are not positive are skipped, so the fold smooths within the existing support
    // and does not widen it.
    if (copy[i] <= 0) continue;
    // The 1 is the point's own Gaussian weight; dividing by the sum of weights makes up for
    // windows cut off at i1 or i2.
    double weights = 1.0;
    for (int j = std::max(i1, i - reach); j <= std::min(i2, i + reach); ++j) {
      if (j == i) continue;
      const double w = Gaussian(GetX(i) - GetX(j), width);
      values_[i] += copy[j] * w;
      weights += w;
    }
    values_[i] *= 1 / weights;
  }
  ResetStatistics();
}

void distribution::FoldVariableWidth(const double* sigmas, const double* secondSigmas,
                                     bool narrow) {
  const int count = n_ + 1;
  double largest = 0.0;
  for (int i = 0; i < count; ++i) {
    largest = std::max(largest, std::fabs(sigmas[i]));
    if (secondSigmas != nullptr) largest = std::max(largest, std::fabs(secondSigmas[i]));
  }
  const double step = std::fabs(step_);
  if (largest < step) return;
  const double reachLeft = narrow ? 3.0 : 4.0;
  const double reachRight = narrow ? 1.0 : 4.0;
  std::vector<std::unique_ptr<distribution>> shapes;
  std::vector<const distribution*> parts;
  std::vector<double> weights(count);
  for (int i = 0; i < count; ++i) {
    // Half a step is the floor, since a narrower Gaussian could slip between the points of the
    // common grid.
    const double left = std::max(std::fabs(sigmas[i]), step / 2);
    const double right =
        secondSigmas != nullptr ? std::max(std::fabs(secondSigmas[i]), step / 2) : left;
    auto shape = std::make_unique<distribution>(0.0, 1.0, n_);
    if (secondSigmas == nullptr) {
      shape->SetGaussian(-reachLeft * left, reachRight * right, GetX(i), left);
    } else {
      shape->SetAsymmetricGaussian(-reachLeft * left, reachRight * right, GetX(i), left, right,
                                   true);
    }
    // SumWeighted zeroes values_ before it adds, so the old values are saved as weights. Its
    // weight mode 0 scales each Gaussian to sum to its point's value, which preserves the total of
    // the positive points; the others drop out.
    weights[i] = values_[i];
    parts.push_back(shape.get());
    shapes.push_back(std::move(shape));
  }
  SumWeighted(count, parts.data(), 2, false, weights.data(), 0);
}

void distribution::SmoothSavitzkyGolay(int i1, int i2, bool logFlag, bool clampFlag, int k,
                                       int m) {
  // Only the peak's support is smoothed: everything from the first
  // non-positive value on either side of the maximum becomes 0.
  const int peak = IndexOfMax();
  int leftLimit = 0;
  for (int j = peak; j >= 0; --j) {
    if (values_[j] > 0) continue;
    std::fill(values_.begin(), values_.begin() + j + 1, 0.0);
    leftLimit = j + 1;
    break;
  }
  int rightLimit = n_;
  for (int j = peak; j <= n_; ++j) {
    if (values_[j] > 0) continue;
    std::fill(values_.begin() + j, values_.end(), 0.0);
    rightLimit = j - 1;
    break;
  }
  if (k == 0) k = std::max(n_ / 32, 2);
  i1 = std::max(i1, leftLimit);
  i2 = std::min(i2, rightLimit);
  if (i2 <= i1) {
    i1 = 0;
    i2 = n_;
  }
  // The window of 2 * k + 1 points has to fit the grid: n_ = 8 and k = 5 give k = 3.
  if (n_ < 2 * k + 1) k = static_cast<int>(n_ / 2.0 - 1);
  if (k < 2) return;

  std::vector<double> copy = values_;
  if (logFlag) {
    for (int i = i1; i <= i2; ++i) copy[i] = std::log(std::max(copy[i], 1e-43));
  }
  std::vector<double> c(2 * k + 2);
  int lastLeft = -1, lastRight = -1;
  bool haveCoefficients = false;
  for (int i = i1; i <= i2; ++i) {
    int lo = std::max(i1, i - k);
    int hi = std::min(i2, i + k);
    const int missingLeft = k - (i - lo);
    const int missingRight = k - (hi - i);
    // Points missing on one side are taken from the other, which keeps 2 * k + 1 in the window:
    // one point after i1 with k = 4, three are missing on the left and the right side grows to 7.
    hi = std::min(hi + missingLeft, n_);
    lo = std::max(lo - missingRight, 0);
    const int nl = i - lo, nr = hi - i;
    // The end points have no neighbour on one side and keep their values.
    if (nl <= 0 || nr <= 0) continue;
    if (nl != lastLeft || nr != lastRight) {
      haveCoefficients =
          SavitzkyGolayCoefficients(c.data(), 2 * k + 1, nl, nr, 0, m) == NumericalStatus::kOk;
      lastLeft = nl;
      lastRight = nr;
    }
    if (!haveCoefficients) continue;
    double s = 0.0;
    // Reads the copy, so points already smoothed do not feed into later ones.
    for (int j = lo; j <= hi; ++j) s += copy[j] * c[j - lo];
    if (logFlag) s = std::exp(s);
    if (clampFlag && s <= 0) s = 0.0;
    SetValue(i, s);
  }
}

void distribution::SmoothAll(bool logFlag, bool clampFlag) {
  SmoothSavitzkyGolay(0, n_, logFlag, clampFlag, 0, 2);
  ResetStatistics();
}

void distribution::AddGeometricTails() {
  // Tails are collected apart so that the second sweep still sees the original gaps. 9, 0, 0
  // becomes 9, 3, 1, and in 9, 0, 9 the gap gets 3 from each side.
  std::vector<double> tails(n_ + 1, 0.0);
  double running = 0.0;
  for (int i = 0; i <= n_; ++i) {
    if (values_[i] > 0) {
      running = values_[i];
    } else {
      running /= 3;
      tails[i] += running;
    }
  }
  running = 0.0;
  for (int i = n_; i >= 0; --i) {
    if (values_[i] > 0) {
      running = values_[i];
    } else {
      running /= 3;
      tails[i] += running;
    }
  }
  for (int i = 0; i <= n_; ++i) AddValue(i, tails[i]);
}

}  // namespace zefa
