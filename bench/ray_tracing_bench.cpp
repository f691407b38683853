// A trace file of the ray-tracing program with 200 rays of 1000 points: read,
// then every trajectory and field curve derived with the fields regularised,
// folded (smoothing 1; times 0.1 apart, so about 60 points) and differentiated.
// Goal: under 1 s.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/system/file_text.h"
#include "testing/test_paths.h"
#include "tools/spectra/ray_tracing_traces.h"

namespace {

using namespace zefa;

std::string WriteTraceFile() {
  const std::string path = (zefa::testing::RunFolder() / "zefa-bench-rays.motrace").string();
  std::string text = "!BLOCK 1 2 0 0 1 0 5 5 \"D1\"\n";
  char line[256];
  for (int ray = 1; ray <= 200; ++ray)
    for (int i = 0; i < 1000; ++i) {
      const double t = 0.1 * i, phase = 0.01 * i + ray;
      std::snprintf(line, sizeof line, "%d %.6e 0 %.4f %.4f %.4f %.4f %.4f %.4f %.4f 1 %.4f %.4f %.4f\n", ray, t, 0.1 * i,
                    std::sin(phase), std::cos(phase), 0.5 * std::sin(phase), 0.1, 0.1 * i, 0.2, 3 * std::cos(phase),
                    2 * std::sin(phase), 1.2);
      text += line;
    }
  WriteFileAtomically(path, text);
  return path;
}

void BM_ReadAndDeriveTraceFile(benchmark::State& state) {
  const std::string path = WriteTraceFile();
  for (auto _ : state) {
    MoterTraceData data;
    benchmark::DoNotOptimize(data.ReadTraceFile(path));
    data.ComputeDistributions(true, 1);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAndDeriveTraceFile)->Unit(benchmark::kMillisecond);

}  // namespace
