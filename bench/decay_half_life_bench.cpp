// Speed of a proton-emission half-life through the barrier (the isotopes
// dialog's search asks for thousands): the widths of 151Lu to l = 8 by each
// width code, from its decay data.
#include <benchmark/benchmark.h>

#include "deexcitation/decay_half_lives.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

void BM_ProtonEmissionHalfLife(benchmark::State& state) {
  ProgramOptions options;
  options.ProtonDecayCode = static_cast<int>(state.range(0));
  ProgramOptions* const saved = gOptions;
  gOptions = &options;
  DecayData data;
  data.fill(kAbsentValue);
  data[kDataSp] = -1.241;
  data[kDataSpBarrier] = 3;
  data[kDataS2p] = 3;
  data[kDataS2pBarrier] = 8;
  const Celement lutetium(71, 80, 71, true);
  for (auto _ : state) benchmark::DoNotOptimize(ProtonEmissionHalfLife(lutetium, data));
  gOptions = saved;
}
BENCHMARK(BM_ProtonEmissionHalfLife)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zefa
