// Monte Carlo transmission of the main road: 42S made in the target of the default
// experiment (tuned for it) and followed to the second dipole, in rays per second on one
// core and on several workers, headless and through the program's transmission plot
// window; the transmissions of 41S, 42S and 43S block by block against
// the analytic ones at 2e6 events, and those of fission fragments of 238U to the first
// dipole; the analytic ones of the dipoles against the number of distribution intervals,
// for the sulphur isotopes and for those fission fragments;
// and a seeded run of 1e6 events repeated.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/monte_carlo_run.h"
#include "bench/uranium_on_beryllium.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "foundation/random.h"
#include "foundation/scoped_value.h"
#include "montecarlo/conjugate_fragment.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/worker_run.h"
#include "plot/window/mc_transmission_window.h"
#include "reactions/two_body_kinematics.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/worker_count.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

// The n-th dipole of the line (1-based).
BLOCK* Dipole(int n) {
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetKind() == kDipoleBlock && --n == 0) return b;
  return nullptr;
}

BLOCK* SecondDipole() { return Dipole(2); }

// The default experiment tuned for its setting fragment.
struct TunedExperiment {
  TunedExperiment() { TuneDipolesForSettingNucleus(); }
  DefaultExperiment experiment{1};
};

// The run object of a sulphur isotope followed to the second dipole, prepared.
std::unique_ptr<MC_TransPlot> PreparedToSecondDipole(int N) {
  BLOCK* dipole = SecondDipole();
  auto run = std::make_unique<MC_TransPlot>(Ccalc(DefaultExperiment::kSettingZ, N), 0,
                                            TransPlot_component(0, dipole, dipole, dipole),
                                            TransPlot_component(2, dipole, dipole, dipole));
  run->PrepareIsotope();
  return run;
}

void ResetStatistics() {
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) b->Statistics().Reset();
  for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) gTargetBlock->GateStatistics(i).Reset();
}

void BM_MonteCarloRaysToSecondDipole(benchmark::State& state) {
  const TunedExperiment tuned;
  const std::unique_ptr<MC_TransPlot> run = PreparedToSecondDipole(DefaultExperiment::kSettingN);
  double x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(run->TransportEvent(x, y));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonteCarloRaysToSecondDipole)->Unit(benchmark::kMicrosecond);

// Rays per wall second of a run of 200 000 events on 1 and 8 workers (the worker's set-up
// included).
void BM_MonteCarloRaysOnWorkers(benchmark::State& state) {
  const TunedExperiment tuned;
  const std::unique_ptr<MC_TransPlot> run = PreparedToSecondDipole(DefaultExperiment::kSettingN);
  constexpr long kEvents = 200000;
  for (auto _ : state)
    benchmark::DoNotOptimize(RunMonteCarloEventsOnWorkers(*run, kEvents, static_cast<int>(state.range(0)), "MC").passed);
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_MonteCarloRaysOnWorkers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

// Rays per wall second of the Monte Carlo transmission plot window (x and y after the
// second dipole) on 1 and 8 workers, slice by slice as its timer runs them (20 000 events
// a slice; the workers' set-up in a first slice before the timing); cpu_per_wall: the
// process's CPU seconds per wall second.
void BM_MonteCarloWindowRaysOnWorkers(benchmark::State& state) {
  const TunedExperiment tuned;
  const ScopedValue<int> limit(gWorkerLimit, static_cast<int>(state.range(0)));
  McRunRequest request;
  request.nucleus = Ccalc(*gSettingNucleus);
  request.x = {0, SecondDipole(), SecondDipole(), SecondDipole()};
  request.y = {2, SecondDipole(), SecondDipole(), SecondDipole()};
  const std::unique_ptr<TMcTransGraph> window(StartMonteCarloTransmission(nullptr, request));
  if (!window) {
    state.SkipWithError("the window did not start");
    return;
  }
  window->grab();  // lays the cells
  window->RunSlice();
  const int before = window->Counters().tried;
  const double cpu = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) window->RunSlice();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetItemsProcessed(window->Counters().tried - before);
  state.counters["workers"] = UsableWorkerCount();
  state.counters["cpu_per_wall"] = (ProcessCpuSeconds() - cpu) / wall;
}
BENCHMARK(BM_MonteCarloWindowRaysOnWorkers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transmission of a block, Monte Carlo and analytic, and the events that entered it.
struct Transmissions {
  double mc = 0;
  double analytic = 0;
  double events = 0;
};

// The nucleus's rate calculated under the mechanism, then 2e6 Monte Carlo events (on every
// usable core, fixed seed) up to the last block; prints each block's transmission from the
// target on, Monte Carlo against analytic with the deviation in standard deviations.
// Returns the last block's.
Transmissions MonteCarloAgainstAnalytic(const char* name, int Z, int N, int mechanism, BLOCK* last) {
  constexpr long kEvents = 2000000;
  gSelectedNucleus->SetZNQ(Z, N, Z);
  CalculateNucleusRate(1);
  // The calculation's own factors: the registered entry shows factors above 0.999 as 1.
  const Ccalc& entry = *gCalc;
  MC_TransPlot run(Ccalc(Z, N), mechanism, TransPlot_component(0, last, last, last),
                   TransPlot_component(2, last, last, last));
  std::unique_ptr<ConjugateKinematics> conjugate;
  run.SetKinematics(ConjugateRunKinematics(conjugate, Creglage(Z, N, Z), mechanism, MidTargetBeamEnergy()));
  run.PrepareIsotope();
  ResetStatistics();
  SeedRandom(4711);
  RunMonteCarloEventsOnWorkers(run, kEvents, UsableWorkerCount(), "MC");
  std::printf("%s, %ld events, total analytic %.5f\n", name, kEvents, entry.GetResult(6));
  Transmissions t;
  for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
    const TransmissionStatistics& s = b->Statistics();
    const double mc = static_cast<double>(s.Passed(1)) / s.Passed(0);
    const double analytic = GetGroupSlot(entry, *b, kBlockTransmissionSlot);
    t = {mc, analytic, static_cast<double>(s.Passed(0))};
    const double sigma = std::sqrt(std::max({analytic * (1 - analytic), mc * (1 - mc), 1e-12}) / s.Passed(0));
    std::printf("  %-10s MC %.5f +- %.5f  analytic %.5f  %+5.1f sigma\n", b->GetLabel().c_str(), mc,
                std::sqrt(mc * (1 - mc) / s.Passed(0)), analytic, (mc - analytic) / sigma);
    if (b == last) break;
  }
  return t;
}

// Each block's transmission from the target to the second dipole, Monte Carlo (2e6 events on
// every usable core) against analytic, with the deviation in standard deviations.
void BM_MonteCarloAgainstAnalyticPerBlock(benchmark::State& state) {
  const TunedExperiment tuned;
  for (auto _ : state)
    for (const auto& [N, name] : {std::pair{25, "41S"}, std::pair{26, "42S"}, std::pair{27, "43S"}})
      MonteCarloAgainstAnalytic(name, DefaultExperiment::kSettingZ, N, kProjectileFragmentation, SecondDipole());
}
BENCHMARK(BM_MonteCarloAgainstAnalyticPerBlock)->Iterations(1)->Unit(benchmark::kSecond);

// Abrasion-fission (low excitation) of 238U at 1000 MeV/u on 1 and 3 g/cm2 of beryllium, the
// line tuned for 132Sn: the transmission of each block up to the first dipole of 132Sn and
// 100Zr, Monte Carlo (2e6 events) against analytic, then a table of the first dipole's.
void BM_FissionMonteCarloAgainstAnalyticAtFirstDipole(benchmark::State& state) {
  for (auto _ : state) {
    std::string table = "Be mg/cm2  nucleus  MC                  analytic  MC / analytic\n";
    for (const double thickness : {1000.0, 3000.0}) {
      const UraniumOnBeryllium uranium(thickness);
      for (const Celement& nucleus : {Celement(50, 82), Celement(40, 60)}) SetNuclideState(nucleus, kStateBetaMinus);
      gOptions->MainMechanism = kAbrasionFissionLow;
      // The calculation keeps the last region of its chain: only the one the events follow.
      gOptions->AbrasionFissionRegions = 1;
      gSettingNucleus->SetZNQ(50, 82, 50);
      if (TuneDipolesForSettingNucleus() != 1) {
        state.SkipWithError("the line could not be tuned for 132Sn");
        return;
      }
      for (const auto& [Z, N, name] : {std::tuple{50, 82, "132Sn"}, std::tuple{40, 60, "100Zr"}}) {
        std::printf("%.0f mg/cm2 Be, ", thickness);
        const Transmissions t = MonteCarloAgainstAnalytic(name, Z, N, kAbrasionFissionLow, Dipole(1));
        char line[160];
        std::snprintf(line, sizeof line, "%9.0f  %-7s  %.5f +- %.5f   %.5f   %.4f\n", thickness, name, t.mc,
                      std::sqrt(t.mc * (1 - t.mc) / t.events), t.analytic, t.mc / t.analytic);
        table += line;
      }
    }
    std::printf("%s", table.c_str());
  }
}
BENCHMARK(BM_FissionMonteCarloAgainstAnalyticAtFirstDipole)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kPointCounts[] = {32, 64, 128, 256, 512, 1024};

// One line of the point-count tables: the analytic transmission of every dipole for each
// nucleus (Z, N) at the given number of distribution intervals.
void PrintDipoleTransmissions(int points, std::initializer_list<std::pair<int, int>> nuclei) {
  SetPointCount(points);
  std::printf("%5d ", points);
  for (const auto& [Z, N] : nuclei) {
    gSelectedNucleus->SetZNQ(Z, N, Z);
    CalculateNucleusRate(1, false, true);
    const Ccalc& entry = *gCalc;
    for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit())
      if (b->GetKind() == kDipoleBlock) std::printf("  %.5f", GetGroupSlot(entry, *b, kBlockTransmissionSlot));
  }
  std::printf("\n");
}

// The analytic transmission of Dipole 1 and Dipole 2 for 41S, 42S and 43S against the number
// of distribution intervals (the dipoles tuned at 64).
void BM_AnalyticTransmissionAgainstPointCount(benchmark::State& state) {
  const TunedExperiment tuned;
  constexpr int Z = DefaultExperiment::kSettingZ;
  for (auto _ : state) {
    std::printf("points    41S Dipole 1, 2     42S Dipole 1, 2     43S Dipole 1, 2\n");
    for (const int points : kPointCounts) PrintDipoleTransmissions(points, {{Z, 25}, {Z, 26}, {Z, 27}});
    SetPointCount(64);
  }
}
BENCHMARK(BM_AnalyticTransmissionAgainstPointCount)->Iterations(1)->Unit(benchmark::kSecond);

// The same for fission fragments: 132Sn and 100Zr from abrasion-fission (low excitation) of
// 238U at 1000 MeV/u on 1 and 3 g/cm2 of beryllium, the line tuned for 132Sn at 64 points.
void BM_FissionAnalyticTransmissionAgainstPointCount(benchmark::State& state) {
  for (auto _ : state) {
    for (const double thickness : {1000.0, 3000.0}) {
      const UraniumOnBeryllium uranium(thickness);
      for (const Celement& nucleus : {Celement(50, 82), Celement(40, 60)}) SetNuclideState(nucleus, kStateBetaMinus);
      gOptions->MainMechanism = kAbrasionFissionLow;
      gSettingNucleus->SetZNQ(50, 82, 50);
      if (TuneDipolesForSettingNucleus() != 1) {
        state.SkipWithError("the line could not be tuned for 132Sn");
        return;
      }
      std::printf("%.0f mg/cm2 Be\npoints  132Sn Dipole 1, 2   100Zr Dipole 1, 2\n", thickness);
      for (const int points : kPointCounts) PrintDipoleTransmissions(points, {{50, 82}, {40, 60}});
      SetPointCount(64);
    }
  }
}
BENCHMARK(BM_FissionAnalyticTransmissionAgainstPointCount)->Iterations(1)->Unit(benchmark::kSecond);

// A seeded run of 1e6 events twice, on one worker and on 8: the counts and every block's
// statistics repeat exactly.
void BM_MonteCarloSeededRunRepeats(benchmark::State& state) {
  const TunedExperiment tuned;
  const std::unique_ptr<MC_TransPlot> run = PreparedToSecondDipole(DefaultExperiment::kSettingN);
  constexpr long kEvents = 1000000;
  const auto once = [&](int workers) {
    ResetStatistics();
    SeedRandom(20261215);
    const MonteCarloRunCounts counts = RunMonteCarloEventsOnWorkers(*run, kEvents, workers, "MC");
    std::vector<int> record = {static_cast<int>(counts.passed)};
    for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit())
      for (int k = 0; k < TransmissionStatistics::kStageCount; ++k) {
        record.push_back(b->Statistics().Passed(k));
        record.push_back(b->Statistics().Lost(k));
      }
    return record;
  };
  for (auto _ : state)
    for (const int workers : {1, 8}) {
      const std::vector<int> first = once(workers);
      const bool same = once(workers) == first;
      std::printf("%d worker(s), %ld events: %d passed, repeated %s\n", workers, kEvents, first[0],
                  same ? "exactly" : "NOT exactly");
      if (!same) state.SkipWithError("a seeded run did not repeat");
    }
}
BENCHMARK(BM_MonteCarloSeededRunRepeats)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
