// Speed of the foundation functions the transport and Monte Carlo loops call
// millions of times, and of a differential table of the largest size read.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/differential_cross_section.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/random.h"

namespace zefa {
namespace {

// DoNotOptimize counts each result as used; without it the compiler could drop a call whose value
// nobody reads, and the loop would time nothing.
void BM_Random(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Random());
}
BENCHMARK(BM_Random);

void BM_RandomGauss(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RandomGauss(0, 1));
}
BENCHMARK(BM_RandomGauss);

void BM_BrhoFromEnergy(benchmark::State& state) {
  double energy = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BrhoFromEnergy(energy, 47.939, 20));
    // The energy creeps upward so that successive calls get different arguments; a million
    // iterations move it only from 100 to 101, so the working point hardly shifts.
    energy += 1e-6;
  }
}
BENCHMARK(BM_BrhoFromEnergy);

void BM_InterpolateTable(benchmark::State& state) {
  std::array<TablePoint, 200> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double x = 0.1 * static_cast<double>(i);
    table[i] = {x, std::exp(-x)};
  }
  double x = 0.05;
  for (auto _ : state) {
    benchmark::DoNotOptimize(InterpolateTable(x, table, true));
    // The abscissae run from 0 to 19.9 and x restarts once it exceeds 19, so it peaks at 19.37 at
    // most and stays inside the table.
    x = x > 19 ? 0.05 : x + 0.37;
  }
}
BENCHMARK(BM_InterpolateTable);

// A differential table of the largest size read: dCS/dTheta and its integral.
void BM_DifferentialTable(benchmark::State& state) {
  std::vector<std::pair<double, double>> points;
  // Dividing by the count less one puts the last angle exactly on 180; the values stay between 0
  // and 2.
  for (int i = 0; i < kMaxAngularPoints; ++i) points.emplace_back(180.0 * i / (kMaxAngularPoints - 1), 1 + std::cos(0.01 * i));
  for (auto _ : state) {
    DifCcross table;
    table.SetAngularTable(points);
    benchmark::DoNotOptimize(table.GetTotal());
  }
}
BENCHMARK(BM_DifferentialTable)->Unit(benchmark::kMillisecond);

void BM_ReadDoubleTokens(benchmark::State& state) {
  const char* line = "  82  208  -21.7487  0.0012  (stable)  1.2e+5";
  for (auto _ : state) {
    double value = 0;
    // Each call resumes at the pointer the previous one returned, and null ends the line.
    for (const char* p = ReadDoubleToken(value, line); p != nullptr;
         p = ReadDoubleToken(value, p)) {
      benchmark::DoNotOptimize(value);
    }
  }
}
BENCHMARK(BM_ReadDoubleTokens);

}  // namespace
}  // namespace zefa
