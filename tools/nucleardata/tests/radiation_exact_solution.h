#pragma once
// Exact solutions of the rate equations of a radiation residue run, for
// checking the integrators: the exponential of a Metzler matrix, the
// amounts a model's own equations give after an irradiation and a decay,
// and those at the points of a run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "settings/program_options.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"

namespace zefa::testing_fixtures {

// The exponential of the Metzler matrix m (no negative entry off the
// diagonal) whose nonzero entries lie where reach[i][j] (i fed from j,
// directly or not; closed under products): with c the largest |diagonal| of
// m / 2^s, at most 0.25, e^m = (e^-c e^(m / 2^s + c I))^(2^s), the series of
// a matrix without negative entries summed term by term. Nothing cancels,
// but the s squarings multiply the rounding of each entry by up to 2^s
// (2.7e11 for a member of 1 us over a day): the sums are of long doubles,
// whose rounding that leaves below 1e-7.
inline std::vector<std::vector<double>> MetzlerExponential(const std::vector<std::vector<double>>& matrix,
                                                           const std::vector<std::vector<int>>& reach) {
  // Flat n x n matrices, row by row.
  using Matrix = std::vector<long double>;
  const std::size_t n = matrix.size();
  long double c = 0;
  for (std::size_t i = 0; i < n; ++i) c = std::max(c, static_cast<long double>(-matrix[i][i]));
  int squarings = 0;
  while (c > 0.25L) {
    c /= 2;
    ++squarings;
  }
  const long double scale = std::ldexp(1.0L, -squarings);
  Matrix m(n * n, 0.0L);
  for (std::size_t i = 0; i < n; ++i) {
    for (const int j : reach[i]) m[i * n + j] = matrix[i][j] * scale;
    m[i * n + i] += c;
  }
  Matrix p(n * n);
  const auto product = [&](const Matrix& a, const Matrix& b) {
    std::fill(p.begin(), p.end(), 0.0L);
    for (std::size_t i = 0; i < n; ++i)
      for (const int k : reach[i])
        for (const int j : reach[k]) p[i * n + j] += a[i * n + k] * b[k * n + j];
  };
  Matrix sum(n * n, 0.0L), term = sum;
  for (std::size_t i = 0; i < n; ++i) sum[i * n + i] = term[i * n + i] = 1;
  for (int k = 1; k <= 20; ++k) {
    product(term, m);
    std::swap(term, p);
    for (std::size_t i = 0; i < n; ++i)
      for (const int j : reach[i]) sum[i * n + j] += term[i * n + j] /= k;
  }
  for (std::size_t i = 0; i < n; ++i)
    for (const int j : reach[i]) sum[i * n + j] *= std::exp(-c);
  for (int k = 0; k < squarings; ++k) {
    product(sum, sum);
    std::swap(sum, p);
  }
  std::vector<std::vector<double>> result(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (const int j : reach[i]) result[i][j] = static_cast<double>(sum[i * n + j]);
  return result;
}

// The amounts of every nuclide of the model (index order) at each of the
// times (ascending, after 0, irradiationTime among them), from no atoms at 0,
// irradiated at its rates up to irradiationTime and decaying after it: y' = A y + R, A from the decay
// constants and links as the model states them (a nuclide above lambdaMax
// passes what it is fed, and with Conservation its rate, on at once; its own
// amount is 0), by the matrix exponential of the system with the source as
// variable 0 over each interval between the times. Amounts below threshold
// are set to 0 at each time, as a run does at each point it records.
using ExactAmounts = std::vector<std::vector<double>>;

inline ExactAmounts ExactRunAmounts(const Radiation& model, double irradiationTime, const std::vector<double>& times,
                                    double threshold) {
  const int n = model.Count();
  const auto vanishing = [&](int i) { return model.Nuclide(i).lambda > model.LambdaMax(); };
  std::vector<std::vector<double>> decay(n + 1, std::vector<double>(n + 1, 0.0));
  // Adds weight per atom of column to the first nuclides that do not vanish on the way from target.
  const auto feed = [&](auto&& self, std::vector<std::vector<double>>& m, int column, int target, double weight,
                        int depth) -> void {
    if (!vanishing(target)) {
      m[target + 1][column] += weight;
      return;
    }
    if (depth > n) return;
    for (const RadLink& link : model.Nuclide(target).daughters)
      if (link.ratio > 0 && link.target >= 0) self(self, m, column, link.target, weight * link.ratio, depth + 1);
  };
  for (int p = 0; p < n; ++p) {
    const CRadNuclide& nuclide = model.Nuclide(p);
    if (vanishing(p) || !(nuclide.lambda > model.LambdaMin())) continue;
    decay[p + 1][p + 1] -= nuclide.lambda;
    for (const RadLink& link : nuclide.daughters)
      if (link.ratio > 0 && link.target >= 0) feed(feed, decay, p + 1, link.target, nuclide.lambda * link.ratio, 0);
  }
  std::vector<std::vector<double>> implanting = decay;
  for (int i = 0; i < n; ++i) {
    const double rate = model.Nuclide(i).rate;
    if (rate > 0 && (!vanishing(i) || gOptions->RadiationConservation)) feed(feed, implanting, 0, i, rate, 0);
  }
  // reach[i]: every j that feeds i, directly or not (i itself too).
  std::vector<std::vector<int>> fed(n + 1), reach(n + 1);
  for (int i = 0; i <= n; ++i)
    for (int k = 0; k <= n; ++k)
      if (i != k && implanting[i][k] != 0) fed[k].push_back(i);
  for (int j = 0; j <= n; ++j) {
    std::vector<char> seen(n + 1, 0);
    std::vector<int> open = {j};
    seen[j] = 1;
    while (!open.empty()) {
      const int k = open.back();
      open.pop_back();
      reach[k].push_back(j);
      for (const int i : fed[k])
        if (!seen[i]) {
          seen[i] = 1;
          open.push_back(i);
        }
    }
  }
  for (auto& r : reach) std::sort(r.begin(), r.end());
  const auto scaled = [](std::vector<std::vector<double>> m, double t) {
    for (auto& row : m)
      for (double& x : row) x *= t;
    return m;
  };
  // The source (variable 0) stays 1 while implanting and is 0 after.
  std::vector<double> y(n + 1, 0.0);
  y[0] = 1;
  double t = 0;
  ExactAmounts exact;
  for (const double next : times) {
    const bool implants = next <= irradiationTime;
    if (!implants && t < irradiationTime) y[0] = 0;
    const std::vector<std::vector<double>> step = MetzlerExponential(scaled(implants ? implanting : decay, next - t), reach);
    std::vector<double> after(n + 1, 0.0);
    after[0] = y[0];
    for (int i = 1; i <= n; ++i)
      for (const int j : reach[i]) after[i] += step[i][j] * y[j];
    for (int i = 1; i <= n; ++i)
      if (after[i] < threshold) after[i] = 0;
    y = after;
    t = next;
    exact.emplace_back(y.begin() + 1, y.end());
  }
  return exact;
}

// The exact amounts of the last run's model (gRadiationRun, of run under
// gRadiationIrradiation) at the points (indices of the run's curves, from 1),
// set to 0 below the threshold at every point as the run does.
inline ExactAmounts ExactAmountsOfTheRun(const RadiationResidueRun& run, const std::vector<int>& points) {
  const std::vector<double> irradiation = IrradiationTimes(gRadiationIrradiation.time, run.nimplant);
  const std::vector<double> decay = DecayTimes(gRadiationIrradiation.time,
                                               gRadiationIrradiation.time + gRadiationIrradiation.decayTime, run.nfinal);
  std::vector<double> times;
  for (const int p : points) times.push_back(p <= run.nimplant ? irradiation[p] : decay[p - run.nimplant]);
  return ExactRunAmounts(*gRadiationRun, gRadiationIrradiation.time, times, gOptions->RadiationYThreshold);
}

}  // namespace zefa::testing_fixtures
