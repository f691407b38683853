// Speed of whole radiation residue runs: the pre-stage over every nuclide of
// the installed chart, then the main stage over the residues it finds and
// their decay products; and how far every nuclide implanted alone lies from
// the exact solution. Reads the installation data beside the benchmark
// executable (the program folder of its build tree).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "bench/uranium_chart_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/half_lives.h"
#include "foundation/scoped_value.h"
#include "reactions/production_cross_section.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_exact_solution.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// The installed half-life and branching tables, loaded for the lifetime of the object.
class InstalledHalfLives {
 public:
  InstalledHalfLives() {
    const char* tables[] = {"beta_halflives.ztime", "alpha_halflives.ztime", "branching_ratio.zbase"};
    for (int i = 0; i < 3; ++i) gHalfLifeTableFiles[i] = zefa::testing::ProgramDir() + "/bin/" + tables[i];
    LoadHalfLifeTables();
  }
  ~InstalledHalfLives() {
    gRadiationRun.reset();
    gRadiationAll.reset();
    for (auto& table : gHalfLifeTables) table.reset();
  }
  InstalledHalfLives(const InstalledHalfLives&) = delete;
  InstalledHalfLives& operator=(const InstalledHalfLives&) = delete;
};

// The installed chart, its half-lives and branching ratios, 1 d of
// implantation and 30 d of decay with the integrator of the benchmark's first
// argument; without the installation data the benchmark is skipped.
class ChartRadiationRun {
 public:
  explicit ChartRadiationRun(benchmark::State& state)
      : model_(gOptions->RadiationModel, static_cast<int>(state.range(0))) {
    if (!experiment_.Loaded()) {
      state.SkipWithError("the installation data are missing beside the benchmark");
      return;
    }
    halfLives_.emplace();
    gRadiationAll = std::make_unique<Radiation>();
    gRadiationIrradiation = RadiationIrradiation{};
    gRadiationIrradiation.time = 86400;
    gRadiationIrradiation.decayTime = 30 * 86400;
  }
  ~ChartRadiationRun() { gRadiationIrradiation = RadiationIrradiation{}; }
  ChartRadiationRun(const ChartRadiationRun&) = delete;
  ChartRadiationRun& operator=(const ChartRadiationRun&) = delete;
  bool Loaded() const { return halfLives_.has_value(); }

 private:
  UraniumChartExperiment experiment_;
  std::optional<InstalledHalfLives> halfLives_;
  ScopedValue<int> model_;
};

// 132Sn with the default settings.
void BM_RadiationResidueRun(benchmark::State& state) {
  gProgramDir = gWorkDir = zefa::testing::ProgramDir() + "/";
  ProgramOptions options;
  ProgramOptions* const savedOptions = gOptions;
  gOptions = &options;
  gInitStage = 2;
  AllocateChartTables();
  auto mass = std::make_unique<s_mass>(0, 0, 2);
  gMassModel = mass.get();
  if (const bench::InstalledNuclides nuclides; !nuclides.Loaded()) {
    state.SkipWithError("no installation data beside the benchmark");
  } else {
    const InstalledHalfLives halfLives;
    gRadiationAll = std::make_unique<Radiation>();
    gRadiationIrradiation = RadiationIrradiation{};
    const RadiationImplant tin{0, 50, 82, {}};
    for (auto _ : state) {
      RadiationResidueRun run;
      if (run.Calculate(tin) != 1) state.SkipWithError("the run failed");
      benchmark::DoNotOptimize(gRadiationRun->TotalAmount());
    }
    state.counters["nuclides"] = gRadiationAll->Count();
    state.counters["residues"] = gRadiationRun ? gRadiationRun->Count() : 0;
  }
  gMassModel = nullptr;
  gOptions = savedOptions;
}
BENCHMARK(BM_RadiationResidueRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fragments of 238U at 1 A GeV on Be implanted from the chart: every
// nucleus of the chart (Z up to the beam's + 1, N up to the beam's + 2) at
// its production rate in 1 g/cm2 of Be (6.68e22 atoms/cm2) under 1 pnA
// (6.24e9 /s), the cross section of the default method (untimed); 1 d of
// implantation and 30 d of decay with the integrator of the argument (0
// Adams, 3 Rosenbrock). "followed" counts the nuclides of the main stage.
void BM_UraniumFragmentsImplantedFromTheChart(benchmark::State& state) {
  const ChartRadiationRun chart(state);
  if (!chart.Loaded()) return;
  constexpr double kPerMillibarn = 1e-27 * 6.68e22 * 6.24e9;
  RadiationImplant fragments{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
  EPAX production;
  for (int Z = kUraniumZ + 1; Z >= 1; --Z)
    for (int N = kUraniumN + 2; N >= 0; --N) {
      const int index = gRadiationAll->IndexOf(Z, N);
      if (index >= 0) fragments.detectorRates[index] = kPerMillibarn * production.CrossSection(Z, Z + N, -1, true);
    }
  for (auto _ : state) {
    RadiationResidueRun run;
    if (run.Calculate(fragments) != 1) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(gRadiationRun->TotalAmount());
  }
  int implanted = 0;
  for (const double rate : fragments.detectorRates) implanted += rate > 0;
  state.counters["implanted"] = implanted;
  state.counters["followed"] = gRadiationRun ? gRadiationRun->Count() : 0;
}
BENCHMARK(BM_UraniumFragmentsImplantedFromTheChart)->Arg(0)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

// Every nuclide of the installed chart implanted alone at 1e10 /s, 1 d + 30
// d, with the integrator of the argument and the default settings: "ended"
// counts the runs with results or the message of an implant below the
// shortest half-life, "failed" the others (integrator errors). Goal: 0 failed.
void BM_EveryNuclideImplantedAlone(benchmark::State& state) {
  const ChartRadiationRun chart(state);
  if (!chart.Loaded()) return;
  gRadiationIrradiation.rate = 1e10;
  int ended = 0, failed = 0;
  for (auto _ : state) {
    ended = failed = 0;
    for (int i = 0; i < gRadiationAll->Count(); ++i) {
      const int code = gRadiationAll->CodeAt(i);
      RadiationResidueRun run;
      const int result = run.Calculate(RadiationImplant{0, NuclideCodeZ(code), NuclideCodeN(code), {}});
      ++(result == 1 || result == kRadiationUnbound ? ended : failed);
    }
  }
  state.counters["ended"] = ended;
  state.counters["failed"] = failed;
}
BENCHMARK(BM_EveryNuclideImplantedAlone)->DenseRange(0, 4)->Unit(benchmark::kSecond)->Iterations(1);

// The name of the nuclide of code, as "137Ce".
std::string NuclideName(int code) { return Celement(NuclideCodeZ(code), NuclideCodeN(code)).GetText(); }

// The member of a run farthest from the exact amount, relatively, at a point.
struct WorstMember {
  double deviation = 0;
  int implant = 0;
  int member = 0;
  int point = 0;
  double atoms = 0;
  double exact = 0;
};

// Every nuclide of the installed chart implanted alone as in
// BM_EveryNuclideImplantedAlone, with the integrator of the argument, against
// the exact solution of each run's own equations (the matrix exponential in
// long doubles, untimed): "worst" is the largest relative deviation of a
// member at a point where it or the exact amount is above 1 atom, printed
// with its nuclide, member and point; "failed" counts runs that ended without
// results.
void BM_EveryNuclideImplantedAloneAgainstTheExactSolution(benchmark::State& state) {
  const ChartRadiationRun chart(state);
  if (!chart.Loaded()) return;
  gRadiationIrradiation.rate = 1e10;
  WorstMember worst;
  int compared = 0, failed = 0;
  for (auto _ : state) {
    worst = WorstMember{};
    compared = failed = 0;
    for (int i = 0; i < gRadiationAll->Count(); ++i) {
      const int code = gRadiationAll->CodeAt(i);
      RadiationResidueRun run;
      const int result = run.Calculate(RadiationImplant{0, NuclideCodeZ(code), NuclideCodeN(code), {}});
      if (result == kRadiationUnbound) continue;
      if (result != 1) {
        ++failed;
        continue;
      }
      state.PauseTiming();
      std::vector<int> points(run.nimplant + run.nfinal);
      std::iota(points.begin(), points.end(), 1);
      const testing_fixtures::ExactAmounts exact = testing_fixtures::ExactAmountsOfTheRun(run, points);
      for (std::size_t r = 0; r + 1 < run.residues.size(); ++r) {
        const int member = gRadiationRun->IndexOfCode(run.residues[r]);
        for (std::size_t k = 0; k < points.size(); ++k) {
          const double atoms = run.curves[r].GetValue(points[k]), expected = exact[k][member];
          if (!(atoms > 1 || expected > 1)) continue;
          const double deviation = std::fabs(atoms - expected) / expected;
          if (deviation > worst.deviation) worst = {deviation, code, run.residues[r], points[k], atoms, expected};
        }
      }
      ++compared;
      state.ResumeTiming();
    }
  }
  state.counters["compared"] = compared;
  state.counters["failed"] = failed;
  state.counters["worst"] = worst.deviation;
  std::printf("integrator %d: worst %.4g, %s implanted, %s at point %d: %.6g atoms, exactly %.6g\n",
              static_cast<int>(state.range(0)), worst.deviation, NuclideName(worst.implant).c_str(),
              NuclideName(worst.member).c_str(), worst.point, worst.atoms, worst.exact);
}
BENCHMARK(BM_EveryNuclideImplantedAloneAgainstTheExactSolution)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Every nuclide of the installed chart implanted at once, each at the rate of
// the second argument (1e3 or 1 /s), 1 d + 30 d, with the integrator of the
// first; "ended" is 1 when the run ended with results.
void BM_EveryNuclideImplantedTogether(benchmark::State& state) {
  const ChartRadiationRun chart(state);
  if (!chart.Loaded()) return;
  const RadiationImplant everyNuclide{2, 0, 0,
                                      std::vector<double>(gRadiationAll->Count(), static_cast<double>(state.range(1)))};
  int ended = 0;
  for (auto _ : state) {
    RadiationResidueRun run;
    ended = run.Calculate(everyNuclide) == 1;
  }
  state.counters["ended"] = ended;
  state.counters["followed"] = gRadiationRun ? gRadiationRun->Count() : 0;
}
BENCHMARK(BM_EveryNuclideImplantedTogether)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {1000, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace zefa
