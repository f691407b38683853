// Speed of the production cross section: area calculations ask it for every
// nucleus of the chart under every method.
#include <benchmark/benchmark.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// 238U at 1 GeV/u on beryllium; one fragment per iteration, walking a band of the
// chart that includes picked-up nucleons.
void BM_EpaxCrossSectionPerFragment(benchmark::State& state) {
  ProgramOptions options;
  Cproj beam(92, 146, 92, 1000.0, 1.0, kPnA);
  Compound beryllium(4, 1000, kMicron);
  gOptions = &options;
  gProjectile = &beam;
  gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  gTargetBlock->Material() = beryllium;
  const int method = static_cast<int>(state.range(0));
  EPAX epax;
  int Z = 40, N = 50;
  for (auto _ : state) {
    benchmark::DoNotOptimize(epax.CrossSection(Z, Z + N, method, true));
    if (++N > 150) {
      N = 50;
      if (++Z > 94) Z = 40;
    }
  }
  delete gTargetBlock;
  gTargetBlock = nullptr;
  gProjectile = nullptr;
  gOptions = nullptr;
}
BENCHMARK(BM_EpaxCrossSectionPerFragment)->DenseRange(kEpax100, kFracs11);

}  // namespace
}  // namespace zefa
