// Range-table lookups on the paths the transport takes (a cache hit and the interpolations)
// and the cost of building one table.

#include <benchmark/benchmark.h>

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "platform/energyloss/lindhard_sorensen.h"

namespace {

using zefa::Celement;
using zefa::Compound;

const Celement& Uranium() {
  static const Celement ion(92, 146, 92);
  return ion;
}

const Compound& Lead() {
  static const Compound lead(82, 100.0, zefa::kMgPerCm2);
  return lead;
}

// Energies spread over the transport's usual span, MeV/u.
double EnergyAt(int i) {
  static constexpr double kEnergies[] = {0.5, 3.0, 12.0, 45.0, 110.0, 280.0, 640.0, 1000.0};
  return kEnergies[i % 8];
}

// The current table is the one asked for.
void BM_ResidualEnergyHit(benchmark::State& state) {
  zefa::ResetRangeTables();
  zefa::Range(Uranium(), 100.0, Lead());
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(zefa::ResidualEnergy(Uranium(), EnergyAt(i++), Lead(), 35.0));
}
BENCHMARK(BM_ResidualEnergyHit);

// Two materials in turn among 100 cached tables: every lookup searches the cache.
void BM_ResidualEnergyAlternatingTables(benchmark::State& state) {
  zefa::ResetRangeTables();
  const Compound carbon(6, 50.0, zefa::kMgPerCm2);
  for (int z = 1; z <= 98; ++z) zefa::Range(Celement(z, z, z), 10.0, carbon);
  zefa::Range(Uranium(), 100.0, Lead());
  zefa::Range(Uranium(), 100.0, carbon);
  int i = 0;
  for (auto _ : state) {
    const Compound& material = i % 2 ? Lead() : carbon;
    benchmark::DoNotOptimize(zefa::ResidualEnergy(Uranium(), EnergyAt(i++), material, 35.0));
  }
}
BENCHMARK(BM_ResidualEnergyAlternatingTables);

// One table built from the stopping powers and straggling rates (after the library's own
// first-use tables exist).
void BM_RangeTableBuild(benchmark::State& state) {
  const Celement ion = state.range(0) == 92 ? Uranium() : Celement(6, 6, 6);
  zefa::ResetRangeTables();
  zefa::Range(ion, 100.0, Lead());
  for (auto _ : state) {
    zefa::ResetRangeTables();
    benchmark::DoNotOptimize(zefa::SelectRangeTable(ion, Lead()));
  }
}
BENCHMARK(BM_RangeTableBuild)->Arg(6)->Arg(92)->Unit(benchmark::kMillisecond);

// The first table of 238U in beryllium, with the Lindhard-Sorensen terms of its charges still
// to be summed.
void BM_FirstRangeTableOfUraniumInBeryllium(benchmark::State& state) {
  const Compound beryllium(4, 1.0, zefa::kMgPerCm2);
  for (auto _ : state) {
    state.PauseTiming();
    zefa::ResetRangeTables();
    zefa::ClearLindhardSorensenTables();
    state.ResumeTiming();
    benchmark::DoNotOptimize(zefa::SelectRangeTable(Uranium(), beryllium));
  }
}
BENCHMARK(BM_FirstRangeTableOfUraniumInBeryllium)->Unit(benchmark::kMillisecond);

}  // namespace
