#include "foundation/special_functions.h"

#include <cmath>
#include <vector>

namespace zefa {
namespace {

// Horner's scheme from the highest coefficient down; c[0] is the constant term.
template <int N>
double Series(const double (&c)[N], double t) {
  double sum = 0.0;
  for (int i = N - 1; i >= 0; --i) sum = sum * t + c[i];
  return sum;
}

// Abramowitz and Stegun 9.8.1-9.8.8.
constexpr double kI0Small[] = {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
constexpr double kI0Large[] = {0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281,
                               -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr double kI1Small[] = {0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733, 0.00301532, 0.00032411};
constexpr double kI1Large[] = {0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555,
                               0.02282967, -0.02895312, 0.01787654, -0.00420059};
constexpr double kK0Small[] = {-0.57721566, 0.42278420, 0.23069756, 0.03488590, 0.00262698, 0.00010750, 0.0000074};
constexpr double kK0Large[] = {1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.00251540, 0.00053208};
constexpr double kK1Small[] = {1.0, 0.15443144, -0.67278579, -0.18156897, -0.01919402, -0.00110404, -0.00004686};
constexpr double kK1Large[] = {1.25331414, 0.23498619, -0.03655620, 0.01504268, -0.00780353, 0.00325614, -0.00068245};

constexpr double kIBoundary = 3.75;
constexpr double kKBoundary = 2.0;

}  // namespace

double BesselI0(double x) {
  const double ax = std::fabs(x);
  if (ax < kIBoundary) {
    const double t = x / kIBoundary;
    return Series(kI0Small, t * t);
  }
  // The series runs in 3.75/ax, which stays in (0, 1] here; the exponential growth is factored
  // out.
  return std::exp(ax) / std::sqrt(ax) * Series(kI0Large, kIBoundary / ax);
}

double BesselI1(double x) {
  const double ax = std::fabs(x);
  double result = 0.0;
  if (ax < kIBoundary) {
    const double t = x / kIBoundary;
    // Both branches work with |x|, and the sign is put back at the end to keep the function odd.
    result = ax * Series(kI1Small, t * t);
  } else {
    result = std::exp(ax) / std::sqrt(ax) * Series(kI1Large, kIBoundary / ax);
  }
  return x < 0.0 ? -result : result;
}

double BesselK0(double x) {
  // The logarithm needs x > 0. At x = 2 it vanishes and the series argument reaches its upper end,
  // 1.
  if (x <= kKBoundary) return -std::log(x / 2.0) * BesselI0(x) + Series(kK0Small, x * x / 4.0);
  return std::exp(-x) / std::sqrt(x) * Series(kK0Large, kKBoundary / x);
}

double BesselK1(double x) {
  if (x <= kKBoundary) return std::log(x / 2.0) * BesselI1(x) + Series(kK1Small, x * x / 4.0) / x;
  return std::exp(-x) / std::sqrt(x) * Series(kK1Large, kKBoundary / x);
}

void PolynomialCoefficients(const double* x, const double* y, int n, double* cof) {
  // s: coefficients of the master polynomial prod (t - x_i), s[n] = 1 implied.
  std::vector<double> s(n + 1, 0.0);
  s[n] = 1.0;
  for (int i = 0; i < n; ++i) {
    cof[i] = 0.0;
    // Multiplies the polynomial so far by (t - x[i]). Ascending j reads s[j + 1] before it
    // changes. For x = {1, 3}, s ends as {3, -4, 1}.
    for (int j = n - 1 - i; j < n; ++j) s[j] -= x[i] * s[j + 1];
  }
  for (int j = 0; j < n; ++j) {
    double phi = n;
    // Horner's scheme for the master polynomial's derivative at x[j], which equals the product of
    // x[j] - x[i] over the other points; two equal points would make it 0.
    for (int k = n - 1; k >= 1; --k) phi = k * s[k] + x[j] * phi;
    const double f = y[j] / phi;
    double b = 1.0;  // coefficients of the master polynomial divided by (t - x_j)
    for (int k = n - 1; k >= 0; --k) {
      cof[k] += b * f;
      // One step of synthetic division. With x = {1, 3} and y = {2, 6}, the two passes add up to
      // cof = {0, 2}.
      b = s[k] + x[j] * b;
    }
  }
}

}  // namespace zefa
