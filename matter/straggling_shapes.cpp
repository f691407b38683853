#include "matter/straggling_shapes.h"

#include <algorithm>
#include <cmath>

namespace zefa {

std::unique_ptr<distribution2P> gLandauSampler;
std::unique_ptr<distribution2P> gPlateauSampler;
double gLandauSamplerMean = 0;

namespace {

constexpr double kInverseSqrtTwoPi = 0.3989422804014327;
constexpr double kSmallestWidth = 1e-10;
// k = 1.5 / w: the peak's full width at half maximum, 3.5908 / k = 2.394 w, is then that of a
// Gaussian of standard deviation w (2.355 w); the rest of the variance lies in the tail.
constexpr double kMoyalScale = 1.5;
constexpr double kMoyalLow = -44.0;  // ends of the shape: of the unit shape, or times w
constexpr double kMoyalHigh = 4.0;
constexpr double kEqualLimitsWidth = 0.1;

}  // namespace

double MoyalFunction(double lambda) {
  return kInverseSqrtTwoPi * std::exp(-0.5 * (lambda + std::exp(-lambda)));
}

double MoyalDensity(double x, double mean, double width) {
  const double k = kMoyalScale / std::max(width, kSmallestWidth);
  return k * MoyalFunction((mean - x) * k);
}

bool FillMoyalDistribution(distribution& d, double width) {
  const bool valid = width >= kSmallestWidth;
  if (!valid) width = kSmallestWidth;
  d.SetRange(kMoyalLow * width, kMoyalHigh * width);
  for (int i = 0; i <= d.GetN(); ++i) d.PutValue(i, MoyalDensity(d.GetX(i), 0.0, width));
  d.ResetStatistics();
  return valid;
}

void BuildLandauSampler() {
  distribution shape(kMoyalLow, kMoyalHigh, gLandauSampler->GetN());
  for (int i = 0; i <= shape.GetN(); ++i) shape.PutValue(i, MoyalFunction(-shape.GetX(i)));
  gLandauSampler->Build(shape.LowX(), shape.HighX(), 3, false, shape);
  gLandauSamplerMean = shape.Mean();
}

void BuildPlateauSampler() {
  distribution shape(-1.0, 1.0, gPlateauSampler->GetN());
  shape.SetPolynomialBell(-1.0, 1.0);
  gPlateauSampler->Build(shape.LowX(), shape.HighX(), 2, false, shape);
}

double SampleLandauStraggling(double mean, double width) {
  if (width < kSmallestWidth || !gLandauSampler) return mean;
  // The sampler's unit shape M(-s) has its most probable value at s = 0 and the scale of
  // MoyalDensity is w / k; the draws are centred on their mean, since the mean energy loss
  // is the stopping power's.
  return mean + width / kMoyalScale * (gLandauSampler->Sample() - gLandauSamplerMean);
}

double SamplePlateau(double a, double b) {
  const double lo = std::min(a, b);
  double hi = std::max(a, b);
  if (hi == lo) hi = lo + kEqualLimitsWidth;
  if (!gPlateauSampler) return 0.5 * (lo + hi);
  const double s = gPlateauSampler->Sample();
  return lo + (hi - lo) / 2.0 * (s + 1.0);
}

}  // namespace zefa
