/*
 * Integrates in three layers: ODEIntegrate loops over steps and records points, RKQualityStep
 * retries with a smaller h until the error fits, and CashKarpStep does the arithmetic of one
 * attempt. The driver computes the derivative at the start of a step once and hands it down, so
 * retries reuse it. Recording is controlled by global variables that the caller sets before the
 * call.
 */
#include "numerics/ode_driver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/numerical_error.h"

namespace zefa {

int gOdeMaxSaved = 0;
int gOdeSavedCount = 0;
double* gOdeSavedX = nullptr;
double** gOdeSavedY = nullptr;
double gOdeSaveInterval = 0.0;

namespace {

// Cash-Karp tableau: nodes, stage couplings, fifth- and fourth-order weights.
constexpr double kNode[6] = {0.0, 0.2, 0.3, 0.6, 1.0, 0.875};
// Row s weights the earlier slopes k[0..s-1] for stage s; its entries sum to kNode[s].
constexpr double kCoupling[6][5] = {
    {},
    {0.2},
    {3.0 / 40.0, 9.0 / 40.0},
    {0.3, -0.9, 1.2},
    {-11.0 / 54.0, 2.5, -70.0 / 27.0, 35.0 / 27.0},
    {1631.0 / 55296.0, 175.0 / 512.0, 575.0 / 13824.0, 44275.0 / 110592.0, 253.0 / 4096.0}};
constexpr double kWeight5[6] = {37.0 / 378.0, 0.0, 250.0 / 621.0, 125.0 / 594.0, 0.0, 512.0 / 1771.0};
constexpr double kWeight4[6] = {2825.0 / 27648.0, 0.0, 18575.0 / 48384.0, 13525.0 / 55296.0,
                                277.0 / 14336.0, 0.25};

constexpr double kSafety = 0.9;
constexpr double kGrowExponent = -0.2;
constexpr double kShrinkExponent = -0.25;
// Below this error 0.9 * errmax^-0.2 would exceed 5, since (5 / 0.9)^-5 is about 1.89e-4; growth
// is then held at 5.
constexpr double kGrowThreshold = 1.89e-4;
constexpr double kScaleFloor = 1e-30;

// Counts before storing, so index 0 stays unused and the arrays must reach index gOdeMaxSaved.
void RecordPoint(double x, const double* y, int nvar) {
  ++gOdeSavedCount;
  gOdeSavedX[gOdeSavedCount] = x;
  for (int i = 0; i < nvar; ++i) gOdeSavedY[i][gOdeSavedCount] = y[i];
}

}  // namespace

void CashKarpStep(const double* y, const double* dydx, int n, double x, double h, double* yout,
                  double* yerr, OdeRates derivs) {
  std::vector<std::vector<double>> k(6, std::vector<double>(n));
  std::vector<double> ytemp(n);
  std::copy(dydx, dydx + n, k[0].begin());
  for (int stage = 1; stage < 6; ++stage) {
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int j = 0; j < stage; ++j) sum += kCoupling[stage][j] * k[j][i];
      ytemp[i] = y[i] + h * sum;
    }
    derivs(x + kNode[stage] * h, ytemp.data(), k[stage].data());
  }
  for (int i = 0; i < n; ++i) {
    double sum5 = 0.0;
    double err = 0.0;
    for (int j = 0; j < 6; ++j) {
      sum5 += kWeight5[j] * k[j][i];
      err += (kWeight5[j] - kWeight4[j]) * k[j][i];
    }
    yout[i] = y[i] + h * sum5;
    yerr[i] = h * err;
  }
}

void RKQualityStep(double* y, const double* dydx, int n, double* x, double htry, double eps,
                   const double* yscal, double* hdid, double* hnext, OdeRates derivs) {
  std::vector<double> yerr(n), ytemp(n);
  double h = htry;
  double errmax = 0.0;
  for (;;) {
    CashKarpStep(y, dydx, n, *x, h, ytemp.data(), yerr.data(), derivs);
    errmax = 0.0;
    for (int i = 0; i < n; ++i) errmax = std::max(errmax, std::fabs(yerr[i] / yscal[i]));
    errmax /= eps;
    if (!(errmax > 1.0)) break;
    const double htemp = kSafety * h * std::pow(errmax, kShrinkExponent);
    // One retry shrinks h at most tenfold: errmax = 16 gives the factor 0.9 * 16^-0.25 = 0.45,
    // while errmax = 1e8 would give 0.009 and is held at 0.1.
    h = h >= 0.0 ? std::max(htemp, 0.1 * h) : std::min(htemp, 0.1 * h);
    if (*x + h == *x) NumericalError("stepsize underflow in rkqs");
  }
  *hnext = errmax > kGrowThreshold ? kSafety * h * std::pow(errmax, kGrowExponent) : 5.0 * h;
  *hdid = h;
  *x += h;
  std::copy(ytemp.begin(), ytemp.end(), y);
}

OdeDriverStatus ODEIntegrate(double* ystart, int nvar, double x1, double x2, double eps, double h1,
                             double hmin, int* nok, int* nbad, OdeRates derivs, int maxSteps) {
  std::vector<double> yscal(nvar), y(ystart, ystart + nvar), dydx(nvar);
  double x = x1;
  double h = x2 - x1 >= 0.0 ? std::fabs(h1) : -std::fabs(h1);
  *nok = *nbad = 0;
  gOdeSavedCount = 0;
  double xsav = x - 2.0 * gOdeSaveInterval;
  for (int step = 0; step < maxSteps; ++step) {
    derivs(x, y.data(), dydx.data());
    // Errors are measured against the size of y plus its change over the step; the floor keeps the
    // divisor nonzero when both vanish.
    for (int i = 0; i < nvar; ++i) yscal[i] = std::fabs(y[i]) + std::fabs(dydx[i] * h) + kScaleFloor;
    // Stops one short of gOdeMaxSaved to keep a place for the end point.
    if (gOdeMaxSaved > 0 && gOdeSavedCount < gOdeMaxSaved - 1 &&
        std::fabs(x - xsav) > std::fabs(gOdeSaveInterval)) {
      RecordPoint(x, y.data(), nvar);
      xsav = x;
    }
    // Cut a step that would pass x2: from 0 to 1 with x = 0.9 and h = 0.2, the product 0.1 * 1.1
    // is positive and h becomes 0.1.
    if ((x + h - x2) * (x + h - x1) > 0.0) h = x2 - x;
    double hdid = 0.0;
    double hnext = 0.0;
    RKQualityStep(y.data(), dydx.data(), nvar, &x, h, eps, yscal.data(), &hdid, &hnext, derivs);
    // A first trial that is accepted comes back unchanged, so the exact comparison works.
    if (hdid == h) ++*nok;
    else ++*nbad;
    // The second factor carries the direction, so the test holds for x2 on either side of x1.
    if ((x - x2) * (x2 - x1) >= 0.0) {
      std::copy(y.begin(), y.end(), ystart);
      if (gOdeMaxSaved != 0) RecordPoint(x, y.data(), nvar);
      return OdeDriverStatus::kReachedEnd;
    }
    if (std::fabs(hnext) <= hmin) NumericalError("Step size too small in odeint");
    h = hnext;
  }
  NumericalError("Too many steps in routine odeint");
  return OdeDriverStatus::kTooManySteps;
}

}  // namespace zefa
