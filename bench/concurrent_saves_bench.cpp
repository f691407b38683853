// Three processes saving into one folder at once, 2000 times each, as two
// instances of the program sharing the work folder do: each saves a file of its
// own and one they share. The clean-up after every save must take no other
// save's temporary file, so every save succeeds and no temporary file is left.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/system/file_text.h"
#include "testing/temp_folder.h"

namespace {

using namespace zefa;

constexpr int kProcesses = 3;
constexpr int kSavesEach = 2000;

// Saves kSavesEach times, alternating between the shared file and its own; the failures.
int SaveRepeatedly(const testing::TempFolder& folder, int process) {
  int failed = 0;
  const std::string own = folder / ("own" + std::to_string(process) + ".txt");
  const std::string shared = folder / "shared.txt";
  for (int save = 0; save < kSavesEach; ++save) {
    const std::string text = std::to_string(process) + ":" + std::to_string(save) + "\n";
    if (!WriteFileAtomically(save % 2 == 0 ? shared : own, text)) ++failed;
  }
  return failed;
}

void BM_ConcurrentSavesIntoOneFolder(benchmark::State& state) {
  int failed = 0;
  std::string listing;
  for (auto _ : state) {
    testing::TempFolder folder;
    pid_t children[kProcesses];
    int reports[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
      int pipe[2];
      if (::pipe(pipe) != 0) return state.SkipWithError("no pipe");
      children[p] = ::fork();
      if (children[p] == 0) {
        ::close(pipe[0]);
        const int count = SaveRepeatedly(folder, p);
        ::_exit(::write(pipe[1], &count, sizeof count) == sizeof count ? 0 : 1);
      }
      ::close(pipe[1]);
      reports[p] = pipe[0];
    }
    for (int p = 0; p < kProcesses; ++p) {
      int count = kSavesEach;
      if (::read(reports[p], &count, sizeof count) != sizeof count) count = kSavesEach;
      ::close(reports[p]);
      ::waitpid(children[p], nullptr, 0);
      failed += count;
    }
    listing = folder.Listing();
  }
  state.counters["failed saves"] = failed;
  if (failed != 0) return state.SkipWithError((std::to_string(failed) + " saves failed").c_str());
  if (listing != "own0.txt;own1.txt;own2.txt;shared.txt;") state.SkipWithError(("left behind: " + listing).c_str());
}
BENCHMARK(BM_ConcurrentSavesIntoOneFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
