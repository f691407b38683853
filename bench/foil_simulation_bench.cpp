// The pulsed-beam sublimation run of a stripper foil: 1e6 Runge-Kutta steps of
// a 0.01 s, 5 Hz beam on 0.2 mg/cm2 of carbon.

#include <benchmark/benchmark.h>

#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"
#include "tools/setup/foil_simulation.h"

namespace {

using namespace zefa;

void BM_PulsedFoilSimulation(benchmark::State& state) {
  const FoilSettings settings{.FluxStructure = kFoilPulsedBeam, .SimulationSize = 3};
  constexpr double kPower = 200;   // W/cm2 during a pulse
  constexpr double kMass = 2e-4;   // g/cm2
  FoilSimulationInput input;
  input.pulse = ReducePulseStructure(settings, 2);
  const double T = StationaryTemperature(kPower * input.pulse.ratio, settings.epsilon, settings.InitialTemperature);
  const FoilThermalTimes times = ThermalTimeScales(settings, T, kMass, kPower);
  input.plan = PlanTimeSteps(settings, input.pulse, times);
  input.riseTime = times.rise;
  input.massThickness = kMass;
  input.powerLost = kPower;
  for (auto _ : state) {
    const FoilSimulation run = SimulateFoil(settings, input);
    benchmark::DoNotOptimize(run.points.back().temperature);
  }
}
BENCHMARK(BM_PulsedFoilSimulation)->Unit(benchmark::kMillisecond);

}  // namespace
