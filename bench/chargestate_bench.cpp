// Charge-state distributions of 238U in carbon: the cache hit, the miss that runs the
// charge-state code, and the code alone.

#include <benchmark/benchmark.h>

#include "matter/charge_state_cache.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_models.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "platform/chargestate/global_extern.h"
#include "settings/program_options.h"

namespace {

using namespace zefa;

// Points the globals at members of this object: the constructor body runs once the members are
// built, and the destructor clears the pointers before the members go. One Setup may live at a
// time, and it must outlive each call that reads the globals.
struct Setup {
  Setup() {
    gOptions = &options;
    options.ChargeStateMethod = kGlobalWingerModel;
    gTabChargeBase = &cache;
  }
  ~Setup() {
    gOptions = nullptr;
    gTabChargeBase = nullptr;
  }
  ProgramOptions options;
  TabChargeBase cache;
  const Celement uranium{92, 146, 92};
  const Compound carbon{6, 100, kMgPerCm2};
};

void BM_ChargeStateDistributionCacheHit(benchmark::State& state) {
  Setup setup;
  // Fills the cache before timing starts; the arguments must match those in the loop, or its first
  // pass would time a miss.
  ChargeStateDistribution(setup.uranium, 500, setup.carbon, false);
  for (auto _ : state) benchmark::DoNotOptimize(ChargeStateDistribution(setup.uranium, 500, setup.carbon, false));
}
BENCHMARK(BM_ChargeStateDistributionCacheHit);

void BM_ChargeStateDistributionCacheMiss(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    // Emptied on every pass, so the figure includes the cost of the invalidation.
    setup.cache.Invalidate();
    benchmark::DoNotOptimize(ChargeStateDistribution(setup.uranium, 500, setup.carbon, false));
  }
}
BENCHMARK(BM_ChargeStateDistributionCacheMiss);

void BM_ChargeStateCodeAfterLayer(benchmark::State& state) {
  double result[kGlobalResultCount];
  for (auto _ : state) {
    // Declared inside the loop so that each call starts from the same input, whatever the last one
    // left in the array.
    double f[200] = {};
    f[10] = 1;
    benchmark::DoNotOptimize(GlobalExtern(f, result, 1, 238, 92, 12.011, 6, 100, 500, kGlobalIncomingGiven,
                                          kGlobalAfterLayer));
  }
}
BENCHMARK(BM_ChargeStateCodeAfterLayer);

}  // namespace
