// The sweep of the options file's numbers: every number key of the options
// file, alone in a file, at the ends of its range and beyond them (1e200,
// -1e200, -1 and a word for every key), each read into the default experiment
// in a child process of its own; the document saved next must reopen equal,
// and the setting fragment's rate is calculated (killed after 10 s). Counters:
// the keys, and the cases as ReportSweepCounts gives them (an options file is
// never refused: every case opens); each case whose save did not reopen equal,
// that ended with a signal or ran over 10 s is named on the error stream.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "beamline/calc_block.h"
#include "beamline/optics_recalculation.h"
#include "bench/sweep_case.h"
#include "documents/document_model.h"
#include "documents/options_file.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/text_format.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace {

using namespace zefa;
using zefa::bench::SweepCounts;
using zefa::testing::DefaultExperiment;

void RebuildOptionsSweepStages() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

// The values a number key is swept over: its range's ends and a step beyond each, then the fixed ones.
std::vector<std::string> SweptValues(const IniKey& key) {
  std::vector<std::string> values;
  auto add = [&values](std::string text) {
    if (std::find(values.begin(), values.end(), text) == values.end()) values.push_back(std::move(text));
  };
  if (key.range) {
    const double step = key.range->whole ? 1 : 0;
    for (const double end : {key.range->lo, key.range->hi}) {
      if (!std::isfinite(end)) continue;
      const double beyond = step > 0 ? end + (end == key.range->lo ? -step : step)
                                     : std::nextafter(end, end == key.range->lo ? -kInfinite : kInfinite);
      add(Format("%.17g", end));
      add(Format("%.17g", beyond));
    }
  }
  for (const char* value : {"1e200", "-1e200", "-1", "abc"}) add(value);
  return values;
}

void BM_OptionsKeySweep(benchmark::State& state) {
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildOptionsSweepStages;
  RebuildOptionsSweepStages();
  TuneDipolesForSettingNucleus();
  // The experiment as a document reads it back, so that a save compares with its own reopening.
  ReadExperimentText(FormatExperimentText("experiment.zpp", false), false);
  const std::string file = (testing::RunFolder() / "sweep.zopt").string();
  SweepCounts counts;
  int keys = 0;
  for (auto _ : state) {
    counts = SweepCounts();
    keys = 0;
    for (const OptionKey& row : OptionKeys()) {
      const IniKey& key = row.key;
      if (row.read != OptionKey::Read::kValue ||
          (key.kind != IniKind::kInt && key.kind != IniKind::kNumber && key.kind != IniKind::kDouble))
        continue;
      ++keys;
      for (const std::string& value : SweptValues(key)) {
        const std::string text = "[" + key.section + "]\n" + key.key + "=" + value + "\n";
        bench::RunSweepCase(
            [&] {
              testing::WriteBytes(file, text);
              ReadOptionsFile(file);
              return bench::SaveReopenAndCalculate();
            },
            "[" + key.section + "] " + key.key + " = " + value, counts);
      }
    }
  }
  state.counters["keys"] = keys;
  bench::ReportSweepCounts(state, counts);
  gDocumentModel = DocumentModel();
}
BENCHMARK(BM_OptionsKeySweep)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
