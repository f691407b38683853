#include "deexcitation/barrier_fit.h"

namespace zefa {
namespace {

// Coefficients of the fit, A.J. Sierk, Phys. Rev. C 33 (1986) 2039; the
// first index runs over the Legendre polynomials of A/400, the second over
// those of Z/100.
// Barrier at L = 0 (MeV).
constexpr double kBarrier[7][7] = {
    {5.11819909e5, -1.30303186e6, 1.90119870e6, -1.20628242e6, 5.68208488e5, 5.48346483e4, -2.45883052e4},
    {-1.13269453e6, 2.97764590e6, -4.54326326e6, 3.00464870e6, -1.44989274e6, -1.02026610e5, 6.27959815e4},
    {1.37543304e6, -3.65808988e6, 5.47798999e6, -3.78109283e6, 1.84131765e6, 1.53669695e4, -6.96817834e4},
    {-8.56559835e5, 2.48872266e6, -4.07349128e6, 3.12835899e6, -1.62394090e6, 1.19797378e5, 4.25737058e4},
    {3.28723311e5, -1.09892175e6, 2.03997269e6, -1.77185718e6, 9.96051545e5, -1.53305699e5, -1.12982954e4},
    {4.15850238e4, 7.29653408e4, -4.93776346e5, 6.01254680e5, -4.01308292e5, 9.65968391e4, -3.49596027e3},
    {-1.82751044e5, 3.91386300e5, -3.03639248e5, 1.15782417e5, -4.24399280e3, -6.11477247e3, 3.66982647e2},
};
// Angular momentum (hbar) at which the barrier has fallen to 80 % of its L = 0 value.
constexpr double kL80[4][5] = {
    {1.84542e3, -5.64002e3, 5.66730e3, -3.15150e3, 9.54160e2},
    {-2.24577e3, 8.56133e3, -9.67348e3, 5.81744e3, -1.86997e3},
    {2.79772e3, -8.73073e3, 9.19706e3, -4.91900e3, 1.37283e3},
    {-3.01866e1, 1.41161e3, -2.85919e3, 2.13016e3, -6.49072e2},
};
// The same at 20 %.
constexpr double kL20[4][5] = {
    {-9.01100e2, -1.40818e3, 2.77000e3, -7.06695e2, 8.89867e2},
    {1.35355e4, -2.03847e4, 1.09384e4, -4.86297e3, -6.18603e2},
    {-3.26367e3, 1.62447e3, 1.36856e3, 1.31731e3, 1.53372e2},
    {7.48863e3, -1.21581e4, 5.50281e3, -1.33630e3, 5.05367e-2},
};

template <int Rows, int Columns>
double Sum(const double (&c)[Rows][Columns], const double* pa, const double* pz) {
  double sum = 0;
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Columns; ++j) sum += c[i][j] * pa[i] * pz[j];
  return sum;
}

// The barrier ratio 1 + qa L^2 + qb L^3 through 0.8 at L80 and 0.2 at L20.
struct LowSpinShape {
  double qa, qb;
  LowSpinShape(double l80, double l20) {
    const double q = 0.2 / (l20 * l20 * l80 * l80 * (l20 - l80));
    qa = q * (4 * l80 * l80 * l80 - l20 * l20 * l20);
    qb = -q * (4 * l80 * l80 - l20 * l20);
  }
  double operator()(double L) const { return 1 + qa * L * L + qb * L * L * L; }
};

// The L beyond L20 at which the low-spin shape reaches 0 (bisection). The
// fit's own table of this angular momentum is not available here.
double VanishingL(const LowSpinShape& shape, double l20) {
  double low = l20, high = 2 * l20;
  while (shape(high) > 0 && high < 1000) high *= 1.5;
  for (int round = 0; round < 60; ++round) {
    const double mid = 0.5 * (low + high);
    (shape(mid) > 0 ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

}  // namespace

void LegendrePolynomials(double x, int n, double* p) {
  if (n > 0) p[0] = 1;
  if (n > 1) p[1] = x;
  for (int k = 2; k < n; ++k) p[k] = ((2 * k - 1) * x * p[k - 1] - (k - 1) * p[k - 2]) / k;
}

BarFitResult BarFit(int A, int Z, int L) {
  BarFitResult result;
  if (Z < 19) {
    result.barrier = 50.0;
    return result;
  }
  if (Z > 111 || (Z > 102 && L > 0)) return result;
  const double a = A, z = Z;
  if (a < 1.2 * z + 0.01 * z * z || a > 5.8 * z - 0.024 * z * z) return result;
  if (L > 0 && (a < 1.4 * z + 0.009 * z * z - 5 || a > 3 * z + 20 + 10)) return result;

  double pa[7], pz[7];
  LegendrePolynomials(0.0025 * a, 7, pa);
  LegendrePolynomials(0.01 * z, 7, pz);
  const double b0 = Sum(kBarrier, pa, pz);
  result.barrier = b0;
  const double l80 = Sum(kL80, pa, pz);
  const double l20 = Sum(kL20, pa, pz);
  const LowSpinShape shape(l80, l20);
  const double lmax = VanishingL(shape, l20);
  result.maxAngularMomentum = lmax;
  if (L < 1) return result;

  double b;
  if (L <= l20) {
    b = b0 * shape(L);
  } else {
    const double X = l20 / lmax, Y = l80 / lmax;
    const double aj = (-20 * X * X * X * X * X + 25 * X * X * X * X - 4) * (Y - 1) * (Y - 1) * Y * Y;
    const double ak = (-20 * Y * Y * Y * Y * Y + 25 * Y * Y * Y * Y - 1) * (X - 1) * (X - 1) * X * X;
    const double w = (1 - X) * (1 - Y) * X * Y;
    const double q = 0.2 / ((Y - X) * w * w);
    const double qa = q * (aj * Y - ak * X);
    const double qb = -q * (aj * (2 * Y + 1) - ak * (2 * X + 1));
    const double t = L / lmax;
    const double a1 = 4 * t * t * t * t * t - 5 * t * t * t * t + 1;
    const double a2 = qa * (2 * t + 1);
    b = b0 * (a1 + (t - 1) * (a2 + qb * t) * t * t * (t - 1));
  }
  if (b <= 0 || L > lmax) b = 0;
  result.barrier = b;
  return result;
}

}  // namespace zefa
