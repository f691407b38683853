// The Area of nuclei command against the rate driver it runs: a 3 x 3 area
// around 42S on the tuned default experiment, through the command (its loop,
// the registry and the refresh requests) and by running the rate driver on
// the same nuclei directly. The command should add less than 10 % to the
// driver's own time.

#include <benchmark/benchmark.h>

#include <deque>

#include "app/calculation_commands.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/tests/default_experiment.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "app/tests/quiet_calculation_host.h"

namespace {

using namespace zefa;
using zefa::testing::DefaultExperiment;

constexpr int kUpperZ = DefaultExperiment::kSettingZ + 1;
constexpr int kUpperN = DefaultExperiment::kSettingN + 1;
constexpr int kLowerZ = DefaultExperiment::kSettingZ - 1;
constexpr int kLowerN = DefaultExperiment::kSettingN - 1;

// Answers the two corner questions of the area; everything else is quiet.
class CornerHost : public zefa::testing::QuietCalculationHost {
 public:
  int ChooseNucleus(const std::string&) override {
    if (corners.empty()) return 0;
    gSelectedNucleus->SetZNQ(corners.front().first, corners.front().second, -1);
    corners.pop_front();
    return 1;
  }

  std::deque<std::pair<int, int>> corners;
};

class TunedExperiment {
 public:
  TunedExperiment() : experiment_(1) {
    gOptions->MainMechanism = kProjectileFragmentation;
    gActiveMechanisms = 1;
    TuneDipolesForSettingNucleus();
  }
  ~TunedExperiment() { gActiveMechanisms = 0; }

 private:
  DefaultExperiment experiment_;
};

void BM_AreaOfNucleiCommand(benchmark::State& state) {
  TunedExperiment experiment;
  CornerHost host;
  CalculationCommands commands(host);
  for (auto _ : state) {
    ClearResults();
    host.corners = {{kUpperZ, kUpperN}, {kLowerZ, kLowerN}};
    commands.CmTransmissionArea();
  }
  state.counters["nuclei"] = gLastResultIndex + 1;
}
BENCHMARK(BM_AreaOfNucleiCommand)->Unit(benchmark::kMillisecond);

void BM_AreaOfNucleiRateDriver(benchmark::State& state) {
  TunedExperiment experiment;
  for (auto _ : state) {
    ClearResults();
    for (int Z = kUpperZ; Z >= kLowerZ; --Z)
      for (int N = kUpperN; N >= kLowerN; --N) {
        gSelectedNucleus->SetZNQ(Z, N, -1);
        CalculateNucleusRate(1);
      }
  }
  state.counters["nuclei"] = gLastResultIndex + 1;
}
BENCHMARK(BM_AreaOfNucleiRateDriver)->Unit(benchmark::kMillisecond);

}  // namespace
