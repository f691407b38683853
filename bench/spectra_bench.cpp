// The peak search of a 1024 x 1024 SURPHER spectrum holding 20 Gaussian
// peaks, reading the file included.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

#include "testing/test_paths.h"
#include "tools/spectra/bi_search.h"
#include "tools/spectra/spectrum_writer.h"

namespace {

using namespace zefa;

constexpr int kSide = 1024;

// Writes the spectrum once: 20 peaks of sigma 4 channels on a grid of 5 x 4 places.
std::string WriteSpectrum() {
  const std::string path = (zefa::testing::RunFolder() / "zefa-bench-peaks.grd").string();
  std::vector<float> values(static_cast<std::size_t>(kSide) * kSide, 0.0f);
  // The fixed seed gives the same peak positions in each run, so timings and the found count can
  // be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-20, 20);
  for (int p = 0; p < 20; ++p) {
    // Centres lie at 100 to 900 in x and 120 to 870 in y, moved by up to 20 channels. With the
    // window of 20 channels around them, the indices stay between 60 and 940, inside the 1024
    // channels, which is why the loops below have no bounds check.
    const double cx = 100 + 200 * (p % 5) + jitter(random), cy = 120 + 250 * (p / 5) + jitter(random);
    // A Gaussian's height is its content over 2 pi sigma squared, here with sigma squared 16. A
    // content of 1e5 gives about 995 at the top; the last factor makes peaks of one, two and three
    // times that.
    const double amplitude = 1e5 / (2 * std::numbers::pi * 16) * (1 + p % 3);
    for (int y = static_cast<int>(cy) - 20; y <= static_cast<int>(cy) + 20; ++y)
      for (int x = static_cast<int>(cx) - 20; x <= static_cast<int>(cx) + 20; ++x)
        values[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] +=
            static_cast<float>(amplitude * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 32));
  }
  G_spectre s(2, 2, kFloatValues);
  s.SetFileName(path);
  CreateBinarySpectrum(s);
  const auto header = SpectrumAxes{kSide, kSide, 0, kSide - 1, 0, kSide - 1}.Encode();
  if (::write(s.Handle(), header.data(), header.size()) != static_cast<ssize_t>(header.size())) return path;
  int position = 0;
  for (int r = 0; r < kSide; ++r)
    WriteBinaryRowFromFloat(s, std::span(values).subspan(static_cast<std::size_t>(r) * kSide, kSide), position);
  s.Close();
  return path;
}

void BM_PeakSearch1024(benchmark::State& state) {
  const std::string path = WriteSpectrum();
  BiSettings settings;
  // Matches the sigma of 4 channels the peaks were written with.
  settings.xsigma = settings.ysigma = 4;
  int found = 0;
  for (auto _ : state) {
    // Spectra and context are made anew in each round, so the search starts from the file path and
    // the reading is timed with it.
    G_spectre in(2, 2, kFloatValues), out(2, 2, kFloatValues);
    in.SetFileName(path);
    BiSearchContext context;
    context.input = &in;
    context.output = &out;
    context.resultPath = path + ".bir";
    found = RunBiSearch(context, settings);
  }
  state.counters["result"] = found;
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".bir");
}
BENCHMARK(BM_PeakSearch1024)->Unit(benchmark::kMillisecond);

}  // namespace
