// The two-solenoid utility's transport: the beam sigmas, the first-order ray
// and the tracked ray over the default distance (7.4 m in steps of 2 mm) with
// the first two solenoids in use, 129 times as a parameter scan computes it.
// Goal: the 129 transports in less than 1 s.

#include <benchmark/benchmark.h>

#include "beamline/twin_solenoid.h"
#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_transport.h"

namespace {

using namespace zefa;

void BM_TwinsolScanTransports(benchmark::State& state) {
  G_twinsol model = NewTwinsolModel();
  model.coils[1].enabled = true;
  TwinsolCurves curves;
  for (auto _ : state) {
    for (int point = 0; point < 129; ++point) benchmark::DoNotOptimize(ComputeTwinsolTransport(model, curves));
  }
}
BENCHMARK(BM_TwinsolScanTransports)->Unit(benchmark::kMillisecond);

}  // namespace
