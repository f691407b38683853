/*
 * Advances a system of ordinary differential equations from t to tout. DEIntegrate lays a DEState
 * over the caller's work arrays and hands it to DECore, which checks the arguments and repeats
 * DEStep until the internal x reaches or passes tout. DEInterpolate then reads the solution at
 * tout out of the difference table and leaves the internal solution where it is, so that a later
 * call can go on from there. The work arrays must therefore stay untouched between continuation
 * calls.
 */
#include "numerics/adams_integrator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numerics/numerical_error.h"
#include "numerics/scalar_functions.h"

namespace zefa {
namespace {

constexpr int kMaxOrder = 12;
constexpr int kStiffSteps = 50;
// Error-constant bounds of the method, orders 1..13.
constexpr double kGstr[13] = {0.5,     0.0833,  0.0417,  0.0264,  0.0188,  0.0143, 0.0114,
                              0.00936, 0.00789, 0.00679, 0.00592, 0.00524, 0.00468};

// One-based view of a coefficient list.
struct List {
  double* p;
  double& operator()(int i) const { return p[i - 1]; }
};

// One-based column view of the difference table.
struct Table {
  double* p;
  int neqn;
  double& operator()(int l, int column) const { return p[(column - 1) * neqn + l]; }
};

double Gstr(int i) { return kGstr[i - 1]; }
double Two(int i) { return std::ldexp(1.0, i); }

void Report(const char* reason) {
  std::fprintf(stderr, "\nDE - Fatal error!\n%s", reason);
}

// Coefficients of the variable-step formulas of order k.
void Coefficients(DEState& s) {
  List alpha{s.alpha}, beta{s.beta}, sig{s.sig}, v{s.v}, w{s.w}, g{s.g}, psi{s.psi};
  const int k = s.k, kp1 = k + 1, kp2 = k + 2;
  const int ns = s.ns, nsp1 = ns + 1;
  // ns counts the steps taken at the present size; once it exceeds k, the coefficients are those
  // of a constant step and stay as they are.
  if (k < ns) return;
  beta(ns) = 1.0;
  alpha(ns) = 1.0 / ns;
  double temp1 = s.h * ns;
  sig(nsp1) = 1.0;
  // psi(i) becomes the length of the last i steps, this one included. With ns = 1, k = 2, an old
  // psi(1) of 0.2 and h = 0.1, psi(1) becomes 0.1, beta(2) 0.5, alpha(2) 1/3, sig(3) 2/3 and
  // psi(2) 0.3.
  for (int i = nsp1; i <= k; ++i) {
    const double temp2 = psi(i - 1);
    psi(i - 1) = temp1;
    beta(i) = beta(i - 1) * psi(i - 1) / temp2;
    temp1 = temp2 + s.h;
    alpha(i) = s.h / temp1;
    sig(i + 1) = i * alpha(i) * sig(i);
  }
  psi(k) = temp1;
  if (ns <= 1) {
    for (int iq = 1; iq <= k; ++iq) {
      v(iq) = 1.0 / (iq * (iq + 1));
      w(iq) = v(iq);
    }
  } else {
    if (k > s.kold) {
      v(k) = 1.0 / (k * kp1);
      for (int j = 1; j <= ns - 2; ++j) {
        const int i = k - j;
        v(i) -= alpha(j + 1) * v(i + 1);
      }
    }
    for (int iq = 1; iq <= kp1 - ns; ++iq) {
      v(iq) -= alpha(ns) * v(iq + 1);
      w(iq) = v(iq);
    }
    g(nsp1) = w(1);
  }
  for (int i = ns + 2; i <= kp1; ++i) {
    for (int iq = 1; iq <= kp2 - i; ++iq) w(iq) -= alpha(i - 1) * w(iq + 1);
    g(i) = w(1);
  }
}

}  // namespace

void DEInterpolate(double x, const double* y, double xout, double* yout, double* ypout, int neqn,
                   int kold, const double* phi, const double* psi) {
  double w[13], g[13], rho[13];
  const double hi = xout - x;
  const int ki = kold + 1;
  for (int i = 1; i <= ki; ++i) w[i - 1] = 1.0 / i;
  g[0] = 1.0;
  rho[0] = 1.0;
  double term = 0.0;
  // g weighs the differences for the solution, rho for the derivative. With kold = 1 and xout half
  // a step back, hi / psi[0] is -0.5, which gives g[1] = -0.25 and rho[1] = -0.5.
  for (int j = 2; j <= ki; ++j) {
    const double q = psi[j - 2];
    const double gamma = (hi + term) / q;
    const double eta = hi / q;
    for (int i = 1; i <= ki + 1 - j; ++i) w[i - 1] = gamma * w[i - 1] - eta * w[i];
    g[j - 1] = w[0];
    rho[j - 1] = gamma * rho[j - 2];
    term = q;
  }
  // yout is cleared before y is read, so the two must not overlap.
  for (int l = 0; l < neqn; ++l) yout[l] = ypout[l] = 0.0;
  for (int i = ki; i >= 1; --i) {
    for (int l = 0; l < neqn; ++l) {
      yout[l] += g[i - 1] * phi[(i - 1) * neqn + l];
      ypout[l] += rho[i - 1] * phi[(i - 1) * neqn + l];
    }
  }
  for (int l = 0; l < neqn; ++l) yout[l] = y[l] + hi * yout[l];
}

void DEStep(OdeRates f, int neqn, double* eps, bool* crash, DEState& s) {
  const double twou = 2.0 * MachineEpsilon();
  const double fouru = 2.0 * twou;
  List beta{s.beta}, sig{s.sig}, g{s.g}, psi{s.psi};
  Table phi{s.phi, neqn};
  double* y = s.yy;
  if (std::fabs(s.h) < fouru * std::fabs(s.x)) {
    s.h = SignOf(s.h) * fouru * std::fabs(s.x);
    *crash = true;
    return;
  }
  const double p5eps = 0.5 * *eps;
  double sum = 0.0;
  for (int l = 0; l < neqn; ++l) sum += (y[l] / s.wt[l]) * (y[l] / s.wt[l]);
  const double round = twou * std::sqrt(sum);
  if (p5eps < round) {
    *eps = 2.0 * round * (1.0 + fouru);
    *crash = true;
    return;
  }
  *crash = false;
  g(1) = 1.0;
  g(2) = 0.5;
  sig(1) = 1.0;
  if (s.start) {
    f(s.x, y, s.yp);
    sum = 0.0;
    for (int l = 0; l < neqn; ++l) {
      phi(l, 1) = s.yp[l];
      phi(l, 2) = 0.0;
      sum += (s.yp[l] / s.wt[l]) * (s.yp[l] / s.wt[l]);
    }
    sum = std::sqrt(sum);
    double absh = std::fabs(s.h);
    // The first step is cut until 16 * sum * h * h equals eps: eps = 1e-4 and a weighted slope
    // norm of 1 shorten h = 1 to 0.0025.
    if (*eps < 16.0 * sum * s.h * s.h) absh = 0.25 * std::sqrt(*eps / sum);
    s.h = SignOf(s.h) * std::max(absh, fouru * std::fabs(s.x));
    s.hold = 0.0;
    s.k = 1;
    s.kold = 0;
    s.start = false;
    s.phase1 = true;
    s.nornd = true;
    // When the tolerance is within 100 times the rounding level, columns 15 and 16 carry the
    // rounding errors of the solution into the next additions.
    if (p5eps <= 100.0 * round) {
      s.nornd = false;
      for (int l = 0; l < neqn; ++l) phi(l, 15) = 0.0;
    }
  }
  int ifail = 0;
  for (;;) {
    // Coefficients of the formulas for this step.
    const int k = s.k, km1 = k - 1, km2 = k - 2, kp1 = k + 1, kp2 = k + 2;
    // A changed step size restarts the count at 1; otherwise it grows to at most kold + 1.
    if (s.h != s.hold) s.ns = 0;
    if (s.ns <= s.kold) ++s.ns;
    const int nsp1 = s.ns + 1;
    Coefficients(s);
    // Predict.
    for (int i = nsp1; i <= k; ++i)
      for (int l = 0; l < neqn; ++l) phi(l, i) *= beta(i);
    for (int l = 0; l < neqn; ++l) {
      // The old column k+1 is kept in k+2 for the error estimate at order k+1, and the cleared k+1
      // lets the summing below start at i = k.
      phi(l, kp2) = phi(l, kp1);
      phi(l, kp1) = 0.0;
      s.p[l] = 0.0;
    }
    // Running down from k, each column becomes the sum of itself and the higher ones, which
    // carries the differences over to the new x.
    for (int j = 1; j <= k; ++j) {
      const int i = kp1 - j;
      for (int l = 0; l < neqn; ++l) {
        s.p[l] += g(i) * phi(l, i);
        phi(l, i) += phi(l, i + 1);
      }
    }
    for (int l = 0; l < neqn; ++l) {
      if (s.nornd) {
        s.p[l] = y[l] + s.h * s.p[l];
      } else {
        const double tau = s.h * s.p[l] - phi(l, 15);
        s.p[l] = y[l] + tau;
        phi(l, 16) = (s.p[l] - y[l]) - tau;
      }
    }
    const double xold = s.x;
    s.x += s.h;
    const double absh = std::fabs(s.h);
    f(s.x, s.p, s.yp);
    // Local error estimates at orders k-2, k-1 and k.
    double erkm2 = 0.0, erkm1 = 0.0, erk = 0.0;
    for (int l = 0; l < neqn; ++l) {
      const double scale = 1.0 / s.wt[l];
      const double d = s.yp[l] - phi(l, 1);
      if (km2 > 0) erkm2 += ((phi(l, km1) + d) * scale) * ((phi(l, km1) + d) * scale);
      if (km2 >= 0) erkm1 += ((phi(l, k) + d) * scale) * ((phi(l, k) + d) * scale);
      erk += (d * scale) * (d * scale);
    }
    if (km2 > 0) erkm2 = absh * sig(km1) * Gstr(km2) * std::sqrt(erkm2);
    if (km2 >= 0) erkm1 = absh * sig(k) * Gstr(km1) * std::sqrt(erkm1);
    const double root = absh * std::sqrt(erk);
    // err, which decides acceptance, compares the formulas of orders k and k+1; erk serves the
    // choice of order and step size.
    const double err = root * (g(k) - g(kp1));
    erk = root * sig(kp1) * Gstr(k);
    int knew = k;
    if (km2 > 0 && std::max(erkm1, erkm2) <= erk) knew = km1;
    if (km2 == 0 && erkm1 <= 0.5 * erk) knew = km1;

    if (err > *eps) {
      // Failed: restore the table, shrink the step, maybe lower the order.
      s.phase1 = false;
      s.x = xold;
      // Undoes the prediction; i must rise, because column i+1 has to hold its summed value when
      // it is subtracted.
      for (int i = 1; i <= k; ++i)
        for (int l = 0; l < neqn; ++l) phi(l, i) = (phi(l, i) - phi(l, i + 1)) / beta(i);
      for (int i = 2; i <= k; ++i) psi(i - 1) = psi(i) - s.h;
      ++ifail;
      double factor = 0.5;
      // The first two failures halve the step, the third also drops to order 1, and from the
      // fourth on the cut can be deeper: p5eps / erk = 0.01 gives a factor of 0.1.
      if (ifail > 3 && p5eps < 0.25 * erk) factor = std::sqrt(p5eps / erk);
      if (ifail >= 3) knew = 1;
      s.h *= factor;
      s.k = knew;
      if (std::fabs(s.h) < fouru * std::fabs(s.x)) {
        *crash = true;
        s.h = SignOf(s.h) * fouru * std::fabs(s.x);
        *eps += *eps;
        return;
      }
      continue;
    }

    // Accepted: correct, evaluate and update the differences.
    s.kold = k;
    s.hold = s.h;
    const double hg = s.h * g(kp1);
    for (int l = 0; l < neqn; ++l) {
      if (s.nornd) {
        y[l] = s.p[l] + hg * (s.yp[l] - phi(l, 1));
      } else {
        const double rho = hg * (s.yp[l] - phi(l, 1)) - phi(l, 16);
        y[l] = s.p[l] + rho;
        phi(l, 15) = (y[l] - s.p[l]) - rho;
      }
    }
    // The rates are evaluated again at the corrected solution, so that the table and yp belong to
    // the accepted y.
    f(s.x, y, s.yp);
    for (int l = 0; l < neqn; ++l) {
      phi(l, kp1) = s.yp[l] - phi(l, 1);
      phi(l, kp2) = phi(l, kp1) - phi(l, kp2);
    }
    for (int i = 1; i <= k; ++i)
      for (int l = 0; l < neqn; ++l) phi(l, i) += phi(l, kp1);

    // Order for the next step.
    if (knew == km1 || k == kMaxOrder) s.phase1 = false;
    bool raise = s.phase1;
    bool lower = !raise && knew == km1;
    double erkp1 = 0.0;
    // Column k+2 yields an estimate at order k+1 only after enough steps of one size.
    if (!raise && !lower && kp1 <= s.ns) {
      for (int l = 0; l < neqn; ++l) erkp1 += (phi(l, kp2) / s.wt[l]) * (phi(l, kp2) / s.wt[l]);
      erkp1 = absh * Gstr(kp1) * std::sqrt(erkp1);
      if (k > 1) {
        if (erkm1 <= std::min(erk, erkp1)) lower = true;
        else raise = !(erkp1 >= erk || k == kMaxOrder);
      } else {
        raise = !(erkp1 >= 0.5 * erk);
      }
    }
    if (raise) {
      s.k = kp1;
      erk = erkp1;
    } else if (lower) {
      s.k = km1;
      erk = erkm1;
    }
    // Step for the next step.
    double hnew = s.h + s.h;
    // s.k is already the new order. Outside phase1 the step doubles only if erk leaves room for
    // it, at order 3 a sixteenth of p5eps or less; keeping h otherwise lets ns grow. With erk
    // above p5eps it shrinks: at order 1, p5eps / erk = 0.64 gives a factor of 0.8.
    if (!s.phase1 && p5eps < erk * Two(s.k + 1)) {
      hnew = s.h;
      if (p5eps < erk) {
        const double r = std::pow(p5eps / erk, 1.0 / (s.k + 1));
        hnew = absh * std::max(0.5, std::min(0.9, r));
        hnew = SignOf(s.h) * std::max(hnew, fouru * std::fabs(s.x));
      }
    }
    s.h = hnew;
    return;
  }
}

void DECore(OdeRates f, int neqn, double* y, double* t, double tout, double relerr, double abserr,
            int* iflag, DEState& s) {
  gIntegrationWorkCount = 0;
  const double fouru = 4.0 * MachineEpsilon();
  double eps = std::max(relerr, abserr);
  const char* reason = nullptr;
  if (neqn < 1) reason = "  NEQN < 1.\n";
  else if (*t == tout) reason = "  T = TOUT.\n";
  else if (relerr < 0.0 || abserr < 0.0) reason = "  RELERR < 0 or ABSERR < 0.\n";
  else if (eps <= 0.0) reason = "  max ( RELERR, ABSERR ) <= 0.\n";
  else if (*iflag == 0) reason = "  IFLAG = 0 on input.\n";
  if (reason) {
    *iflag = 6;
    Report(reason);
    return;
  }
  const int isn = *iflag > 0 ? 1 : -1;
  *iflag = std::abs(*iflag);
  if (*iflag != 1) {
    if (*t != s.told) {
      *iflag = 6;
      Report("  IFLAG is not 1, and T is not equal to TOLD.\n");
      return;
    }
    if (*iflag < 2 || *iflag > 5) {
      *iflag = 6;
      return;
    }
  }
  const double del = tout - *t;
  const double absdel = std::fabs(del);
  const double tend = isn < 0 ? tout : *t + 10.0 * del;
  int nostep = 0;
  int kle4 = 0;
  bool stiff = false;
  // eps is the larger tolerance and the weights hold the ratios to it: relerr 1e-6 with abserr
  // 1e-8 gives 1 and 0.01.
  const double releps = relerr / eps;
  const double abseps = abserr / eps;
  // Starts afresh on a first call, after a call that was not allowed past its tout, or when the
  // direction turns. Otherwise y is not read: the solution goes on from s.yy, so changes made to y
  // between calls have no effect.
  if (*iflag == 1 || s.isnold < 0 || s.delsgn * del <= 0.0) {
    s.start = true;
    s.x = *t;
    std::copy(y, y + neqn, s.yy);
    s.delsgn = SignOf(del);
    s.h = SignOf(tout - s.x) * std::max(std::fabs(tout - s.x), fouru * std::fabs(s.x));
  }
  auto stop = [&](int flag, double at, int isnold) {
    *iflag = flag;
    *t = at;
    s.told = at;
    s.isnold = isnold;
  };
  for (;;) {
    if (std::fabs(s.x - *t) >= absdel) {
      DEInterpolate(s.x, s.yy, tout, y, s.ypout, neqn, s.kold, s.phi, s.psi);
      stop(2, tout, isn);
      return;
    }
    if (isn < 0 && std::fabs(tout - s.x) < fouru * std::fabs(s.x)) {
      const double h = tout - s.x;
      f(s.x, s.yy, s.yp);
      for (int l = 0; l < neqn; ++l) y[l] = s.yy[l] + h * s.yp[l];
      stop(2, tout, isn);
      return;
    }
    if (nostep >= gIntegrationWorkLimit) {
      std::copy(s.yy, s.yy + neqn, y);
      // isnold is stored as 1 whatever the sign of iflag, so the next call can go on without a
      // restart.
      stop((stiff ? 5 : 4) * isn, s.x, 1);
      return;
    }
    s.h = SignOf(s.h) * std::min(std::fabs(s.h), std::fabs(tend - s.x));
    // A positive abserr keeps the weights, by which DEStep divides, above zero when a component
    // passes through zero.
    for (int l = 0; l < neqn; ++l) s.wt[l] = releps * std::fabs(s.yy[l]) + abseps;
    bool crash = false;
    DEStep(f, neqn, &eps, &crash, s);
    if (crash) {
      std::copy(s.yy, s.yy + neqn, y);
      stop(3 * isn, s.x, 1);
      return;
    }
    ++nostep;
    gIntegrationWorkCount = nostep;
    ++kle4;
    if (s.kold > 4) kle4 = 0;
    if (kle4 >= kStiffSteps) stiff = true;
  }
}

void DEIntegrate(OdeRates f, int neqn, double* y, double* t, double tout, double relerr, double abserr,
                 int* iflag, double* work, int* iwork) {
  const int n = std::max(neqn, 0);
  // The order is that of DEState's fields. phi takes 16 columns of n, so the layout ends at 99 +
  // 21 * n, within DEWorkLength.
  DEState s{work,      work + 12,     work + 24,         work + 37,         work + 49,
            work + 61, work + 75,     work + 99,         work + 99 + n,     work + 99 + 2 * n,
            work + 99 + 3 * n,        work + 99 + 4 * n, work + 99 + 5 * n, work[87],
            work[88],  work[89],      work[91],          work[92],          true,
            true,      true,          iwork[0],          iwork[2],          iwork[3],
            iwork[4]};
  if (std::abs(*iflag) != 1) {
    // The flags are kept as signs; on a first call DECore and DEStep set them instead.
    s.start = work[90] > 0.0;
    s.phase1 = work[74] > 0.0;
    s.nornd = iwork[1] != -1;
  }
  DECore(f, neqn, y, t, tout, relerr, abserr, iflag, s);
  // The arrays were changed in place through the pointers, but the scalars are copies and must be
  // written back.
  work[87] = s.x;
  work[88] = s.h;
  work[89] = s.hold;
  work[91] = s.told;
  work[92] = s.delsgn;
  work[90] = s.start ? 1.0 : -1.0;
  work[74] = s.phase1 ? 1.0 : -1.0;
  iwork[0] = s.ns;
  iwork[1] = s.nornd ? 1 : -1;
  iwork[2] = s.k;
  iwork[3] = s.kold;
  iwork[4] = s.isnold;
}

}  // namespace zefa
