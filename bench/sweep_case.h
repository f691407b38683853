#pragma once
// One case of a sweep of the settings a document is read with: run in a child
// process of its own, killed after 10 s, counted by how it ended. The child
// opens (or sets up) what the case holds; a document then open is saved by the
// program and reopened, must read back equal, and the setting fragment's rate
// is calculated. Each case that did not end well is named on the error stream.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "testing/document_number_lines.h"

namespace zefa::bench {

inline constexpr auto kLongestCase = std::chrono::seconds(10);
// How the child ends: the document opened (and its save reopened equal), was
// refused, or its save did not reopen equal.
inline constexpr int kCaseOpened = 0;
inline constexpr int kCaseRefused = 3;
inline constexpr int kCaseNotReopened = 4;

struct SweepCounts {
  int cases = 0;
  int refused = 0;
  int opened = 0;
  int notReopened = 0;
  int crashed = 0;
  int overTime = 0;
  double longest = 0;
};

// The two texts are equal but for the date and time of the save.
inline bool SameButStamp(const std::string& a, const std::string& b) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> kept;
    for (std::string& line : testing::SplitLines(text))
      if (line.find(" Date = ") == std::string::npos && line.find(" Time = ") == std::string::npos)
        kept.push_back(std::move(line));
    return kept;
  };
  return lines(a) == lines(b);
}

// In the child, with the document open: saves and reopens it, then calculates
// the setting fragment's rate; the exit code of the case.
inline int SaveReopenAndCalculate() {
  const std::string saved = FormatExperimentText("experiment.zpp", false);
  if (ReadExperimentText(saved, false).code != 1 || !SameButStamp(saved, FormatExperimentText("experiment.zpp", false)))
    return kCaseNotReopened;
  ClearResults();
  gSelectedNucleus->SetZNQ(testing::DefaultExperiment::kSettingZ, testing::DefaultExperiment::kSettingN,
                           testing::DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
  return kCaseOpened;
}

// Runs `child` in a child process (its result is the exit code) and counts how it ended.
inline void RunSweepCase(const std::function<int()>& child, const std::string& name, SweepCounts& counts) {
  ++counts.cases;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(child());
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > kLongestCase) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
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
  } else if (WEXITSTATUS(status) == kCaseRefused) {
    ++counts.refused;
  } else if (WEXITSTATUS(status) == kCaseNotReopened) {
    ++counts.opened;
    ++counts.notReopened;
    std::fprintf(stderr, "saved, not reopened equal: %s\n", name.c_str());
  } else {
    ++counts.opened;
  }
}

// The counts as the benchmark's counters.
inline void ReportSweepCounts(benchmark::State& state, const SweepCounts& counts) {
  state.counters["cases"] = counts.cases;
  state.counters["refused"] = counts.refused;
  state.counters["opened"] = counts.opened;
  state.counters["not_reopened"] = counts.notReopened;
  state.counters["crashed"] = counts.crashed;
  state.counters["over10s"] = counts.overTime;
  state.counters["longest_s"] = counts.longest;
}

}  // namespace zefa::bench
