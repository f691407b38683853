#include "foundation/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/constants.h"

namespace zefa {

std::int32_t gRandomSeed = 13;
std::int32_t gRandomDrawCount = 0;

namespace {

constexpr std::int32_t kMultiplier = 16807;
constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t kSchrageQuotient = 127773;
constexpr std::int32_t kSchrageRemainder = 2836;
constexpr std::int32_t kMask = 123459876;
constexpr long double kScale = 1.0L / 2147483647.0L;
constexpr std::int32_t kReseedPeriod = 10000000;

// Approximately standard normal, within -6..6.
double SumOfTwelveMinusSix() {
  double sum = 0;
  for (int i = 0; i < 12; ++i) sum += Random();
  return sum - 6;
}

// The second value of the last polar pair and the generator state that follows the pair.
struct SpareNormal {
  double value = 0;
  std::int32_t seed = 0;
  std::int32_t drawCount = -1;
};
SpareNormal gSpareNormal;

// mean + the side's width x |normal|, the side drawn by the widths.
double SplitNormal(double mean, double sigmaBelow, double sigmaAbove, double (*normal)()) {
  const double below = std::abs(sigmaBelow);
  const double above = std::abs(sigmaAbove);
  if (below + above < 1e-90) return mean;
  const double side = below <= (below + above) * Random() ? above : -below;
  return mean + side * std::abs(normal());
}

}  // namespace

void SeedRandomFromClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  gRandomSeed = static_cast<std::int32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec +
                                          std::clamp<long long>(hundredths, 0, 99));
}

double Random() {
  if (gRandomDrawCount++ > kReseedPeriod) {
    SeedRandomFromClock();
    gRandomDrawCount = 0;
  }
  std::int32_t seed = gRandomSeed ^ kMask;
  const std::int32_t k = seed / kSchrageQuotient;
  seed = kMultiplier * (seed - k * kSchrageQuotient) - kSchrageRemainder * k;
  if (seed < 0) seed += kModulus;
  const double value = static_cast<double>(seed * kScale);
  gRandomSeed = seed ^ kMask;
  return value;
}

double RandomGauss(double mean, double sigma) {
  if (sigma <= 0) return mean;
  return mean + sigma * SumOfTwelveMinusSix();
}

double RandomNormal() {
  if (gSpareNormal.seed == gRandomSeed && gSpareNormal.drawCount == gRandomDrawCount) {
    gSpareNormal.drawCount = -1;
    return gSpareNormal.value;
  }
  double u = 0, v = 0, s = 0;
  do {
    u = 2 * Random() - 1;
    v = 2 * Random() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  const double f = std::sqrt(-2 * std::log(s) / s);
  gSpareNormal = {v * f, gRandomSeed, gRandomDrawCount};
  return u * f;
}

double RandomNormal(double mean, double sigma) { return sigma <= 0 ? mean : mean + sigma * RandomNormal(); }

double RandomSplitGauss(double mean, double sigmaBelow, double sigmaAbove) {
  return SplitNormal(mean, sigmaBelow, sigmaAbove, SumOfTwelveMinusSix);
}

double RandomSplitNormal(double mean, double sigmaBelow, double sigmaAbove) {
  return SplitNormal(mean, sigmaBelow, sigmaAbove, RandomNormal);
}

double RandomTruncatedGauss(double mean, double sigma, double limit) {
  const double s = std::abs(sigma);
  if (s == 0) return mean;  // every draw lies within any limit
  double bound = std::abs(limit);
  if (0.1 * s >= bound) bound = s;
  double t = 0;
  do {
    t = SumOfTwelveMinusSix();
  } while (std::abs(t) > bound / s);
  return mean + s * t;
}

double RandomPolarAngle() { return std::acos(2 * Random() - 1); }

double RandomAzimuth() { return Random() * kTwoPi; }

double RandomPointInSphere(int kind, double radius, double& x, double& y, double& z, double sigma) {
  double r = radius;
  if (kind == 1) r = radius * std::cbrt(Random());
  if (kind == 2) r = RandomGauss(radius, sigma);
  const double theta = RandomPolarAngle();
  const double phi = RandomAzimuth();
  x = std::sin(theta) * std::cos(phi) * r;
  y = std::sin(theta) * std::sin(phi) * r;
  z = r * std::cos(theta);
  return r;
}

double RandomPointInDisc(int kind, double radius, double& x, double& y, double sigma) {
  double r = radius;
  if (kind == 1) r = radius * std::sqrt(Random());
  if (kind == 2) r = RandomGauss(radius, sigma);
  const double phi = RandomAzimuth();
  x = r * std::cos(phi);
  y = r * std::sin(phi);
  return r;
}

void RandomPointInRectangle(int kind, double x1, double x2, double y1, double y2, double& x,
                            double& y, double sigmaX, double sigmaY) {
  x = 0;
  y = 0;
  const double xMin = std::min(x1, x2);
  const double xMax = x1 == x2 ? xMin + 0.1 : std::max(x1, x2);
  const double yMin = std::min(y1, y2);
  const double yMax = y1 == y2 ? yMin + 0.1 : std::max(y1, y2);
  const double u1 = Random();
  const double u2 = Random();
  if (kind == 1) {
    x = xMin + u1 * (xMax - xMin);
    y = yMin + u2 * (yMax - yMin);
    return;
  }
  if (kind != 0 && kind != 2) return;
  switch (static_cast<int>(u1 * 4)) {
    case 0:
      x = xMin + u2 * (xMax - xMin);
      y = yMin;
      break;
    case 1:
      x = xMin + u2 * (xMax - xMin);
      y = yMax;
      break;
    case 2:
      x = xMin;
      y = yMin + u2 * (yMax - yMin);
      break;
    default:
      x = xMax;
      y = yMin + u2 * (yMax - yMin);
      break;
  }
  if (kind == 2) {
    x = RandomGauss(x, sigmaX);
    y = RandomGauss(y, sigmaY);
  }
}

}  // namespace zefa
