#include <cstdio>

#include "montecarlo/headless_run.h"
#include "montecarlo/tests/mc_run_fixture.h"

namespace zefa {
namespace {

TEST_F(MonteCarloRunTest, Smoke) {
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) std::printf("%s kind %d en %d len %g\n", b->GetLabel().c_str(), b->GetKind(), b->IsEnabled(), b->GetLength());
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  std::printf("prepare %d blocks %zu\n", run.PrepareIsotope(), run.FollowedBlocks().size());
  ResetStatistics();
  const MonteCarloRunCounts counts = RunMonteCarloEvents(run, 20000, "MC");
  std::printf("passed %ld\n", counts.passed);
  for (auto [code, n] : counts.losses) std::printf("  %d: %ld\n", code, n);
}

}  // namespace
}  // namespace zefa
