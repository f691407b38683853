// The sweep of a document's numbers: every number of every numeric key of the
// default document and of one with every block kind set in turn to 1e200 and
// -1e200 (refused whole when outside the key's range) and to +-1e20 (the end
// of the bound of the numbers no field bounds), each opened and followed by
// the setting fragment's rate, in a child process of its own; a document that
// opens is saved by the program and reopened, and must read back equal.
// Counters: the cases, the refused and opened ones, the opened ones whose save
// did not reopen equal, those that ended with a signal and those that ran
// over 10 s (killed); each such case is named on the error stream.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "documents/document_model.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/document_number_lines.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr auto kLongestRun = std::chrono::seconds(10);
constexpr int kOpenedExit = 0;
constexpr int kRefusedExit = 3;
constexpr int kNotReopenedExit = 4;

// The two texts are equal but for the date and time of the save.
bool SameButStamp(const std::string& a, const std::string& b) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> kept;
    for (std::string& line : testing::SplitLines(text))
      if (line.find(" Date = ") == std::string::npos && line.find(" Time = ") == std::string::npos)
        kept.push_back(std::move(line));
    return kept;
  };
  return lines(a) == lines(b);
}

void RebuildSweepStages() {
  gCalcBlock->Rebuild();
  RecalculateOptics();
}

struct SweepCounts {
  int cases = 0;
  int refused = 0;
  int opened = 0;
  int notReopened = 0;
  int crashed = 0;
  int overTime = 0;
  double longest = 0;
};

// Opens the text and calculates the setting fragment's rate in a child; counts how it ended.
void RunCase(const std::string& text, const std::string& name, SweepCounts& counts) {
  ++counts.cases;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const DocumentReadResult read = ReadExperimentText(text, false);
    if (read.code != 1) _exit(kRefusedExit);
    const std::string saved = FormatExperimentText("experiment.zpp", false);
    if (ReadExperimentText(saved, false).code != 1 || !SameButStamp(saved, FormatExperimentText("experiment.zpp", false)))
      _exit(kNotReopenedExit);
    ClearResults();
    gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
    CalculateNucleusRate(1);
    _exit(kOpenedExit);
  }
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > kLongestRun) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ++counts.overTime;
      std::fprintf(stderr, "over 10 s: %s\n", name.c_str());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  counts.longest = std::max(counts.longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  if (WIFSIGNALED(status)) {
    ++counts.crashed;
    std::fprintf(stderr, "signal %d: %s\n", WTERMSIG(status), name.c_str());
  } else if (WEXITSTATUS(status) == kRefusedExit) {
    ++counts.refused;
  } else if (WEXITSTATUS(status) == kNotReopenedExit) {
    ++counts.opened;
    ++counts.notReopened;
    std::fprintf(stderr, "saved, not reopened equal: %s\n", name.c_str());
  } else {
    ++counts.opened;
  }
}

void SweepDocument(const std::string& document, const char* name, SweepCounts& counts) {
  const testing::NumberLineText text(document);
  for (const testing::NumberLine& line : testing::NumberLines(text.Lines()))
    for (const testing::NumberPlace& number : testing::NumbersOf(text.Lines()[line.index], line.valueStart))
      for (const char* value : {"1e200", "-1e200", "1e20", "-1e20"})
        RunCase(text.WithNumber(line, number, value),
                std::string(name) + " [" + line.section + "] " + line.key + " number " +
                    std::to_string(number.place + 1) + " = " + value,
                counts);
}

void BM_DocumentNumberSweep(benchmark::State& state) {
  DefaultExperiment experiment(0);
  gDocumentModel.resetAndRefreshAll = RebuildSweepStages;
  RebuildSweepStages();
  TuneDipolesForSettingNucleus();
  const std::string standard = FormatExperimentText("experiment.zpp", false);
  for (int kind = kWedgeBlock; kind < kBlockKindCount; ++kind) CreateBlock(kind, nullptr, nullptr);
  RebuildSweepStages();
  ReadExperimentText(FormatExperimentText("experiment.zpp", false), false);
  const std::string everyKind = FormatExperimentText("experiment.zpp", false);
  ReadExperimentText(standard, false);
  SweepCounts counts;
  for (auto _ : state) {
    counts = SweepCounts();
    SweepDocument(standard, "default", counts);
    SweepDocument(everyKind, "every block kind", counts);
  }
  state.counters["cases"] = counts.cases;
  state.counters["refused"] = counts.refused;
  state.counters["opened"] = counts.opened;
  state.counters["not_reopened"] = counts.notReopened;
  state.counters["crashed"] = counts.crashed;
  state.counters["over10s"] = counts.overTime;
  state.counters["longest_s"] = counts.longest;
  gDocumentModel = DocumentModel();
}
BENCHMARK(BM_DocumentNumberSweep)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
