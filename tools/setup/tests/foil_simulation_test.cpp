/*
 * Runs the step-by-step simulation of foil temperature and thickness and checks its curve and the
 * ways it can end. FoilRunInput prepares the input in the order the calculation needs: pulse,
 * stationary temperature, thermal times, then the step plan. The tests then cover a steady rise,
 * pulsed heating and cooling, a foil that sublimates away, a stop by the user and a plan without
 * steps.
 */
#include "tools/setup/foil_simulation.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/system/user_channel.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

constexpr double kSimulatedFoil = 2e-4;  // g/cm2

FoilSimulationInput FoilRunInput(const FoilSettings& settings, double power) {
  FoilSimulationInput input;
  input.pulse = ReducePulseStructure(settings, 2);
  // The temperature that sets the time scales uses the power averaged over the pulses; powerLost
  // below stays the full power while the beam is on.
  const double T = StationaryTemperature(power * input.pulse.ratio, settings.epsilon, settings.InitialTemperature);
  const FoilThermalTimes times = ThermalTimeScales(settings, T, kSimulatedFoil, power);
  input.plan = PlanTimeSteps(settings, input.pulse, times);
  input.riseTime = times.rise;
  input.massThickness = kSimulatedFoil;
  input.powerLost = power;
  return input;
}

TEST(FoilSimulation, StationaryBeamRisesToItsTemperature) {
  const FoilSettings settings{.SimulationSize = 0};
  const FoilSimulation run = SimulateFoil(settings, FoilRunInput(settings, 50));
  // The start point plus 1000 steps.
  ASSERT_EQ(run.points.size(), 1001u);
  for (std::size_t i = 1; i < run.points.size(); ++i) {
    EXPECT_GE(run.points[i].temperature, run.points[i - 1].temperature - 1e-9);  // rounding at the plateau
    EXPECT_GT(run.points[i].time, run.points[i - 1].time);
  }
  EXPECT_NEAR(run.points.back().temperature, StationaryTemperature(50, 0.8, 293), 1);
  // A negative halfTime means the foil never fell to half its thickness during the run.
  EXPECT_LT(run.halfTime, 0);
}

TEST(FoilSimulation, PulsesHeatAndPausesCool) {
  const FoilSettings settings{.FluxStructure = kFoilPulsedBeam, .SimulationSize = 0};
  const FoilSimulationInput input = FoilRunInput(settings, 200);
  const FoilSimulation run = SimulateFoil(settings, input);
  ASSERT_GT(run.points.size(), 100u);
  for (std::size_t i = 1; i < run.points.size(); ++i) {
    const FoilSimulationPoint& a = run.points[i - 1];
    const FoilSimulationPoint& b = run.points[i];
    // Every step changes the temperature, also across a beam switch.
    EXPECT_NE(a.temperature, b.temperature) << i;
    // The midpoint decides whether the beam was on, since an end of the step may fall exactly on a
    // switch.
    if (IsBeamOn(input.pulse, (a.time + b.time) / 2)) {
      EXPECT_GT(b.temperature, a.temperature) << i;
    } else {
      EXPECT_LT(b.temperature, a.temperature) << i;
    }
  }
}

TEST(FoilSimulation, HotFoilStopsWhenMostOfItIsGone) {
  const FoilSettings settings{.SimulationSize = 0};
  const FoilSimulation run = SimulateFoil(settings, FoilRunInput(settings, 5000));
  ASSERT_GT(run.halfTime, 0);
  EXPECT_LT(run.points.size(), 1001u);
  // The run ends at the start of the step that took the foil below 5 %.
  EXPECT_LT(run.end, run.points.back().time);
  EXPECT_LE(run.halfTime, run.points.back().time);
  // The points hold mg/cm2 while the input is in g/cm2, hence the factor 1000: the limit is 0.1
  // mg/cm2.
  EXPECT_LT(run.points.back().thickness, 0.5 * kSimulatedFoil * 1000);
}

TEST(FoilSimulation, EscapeStopsTheRun) {
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  // The escape must be queued before the run, which asks the installed channel for it.
  channel->QueueEscapes(1);
  const FoilSettings settings{.SimulationSize = 2};
  const FoilSimulation run = SimulateFoil(settings, FoilRunInput(settings, 50));
  // Puts the former channel back for later tests and destroys the recording one, so `channel` must
  // not be used after this. An ASSERT placed before this line could return early and skip it.
  InstallUserChannel(std::move(previous));
  EXPECT_TRUE(run.interrupted);
  EXPECT_LT(run.points.size(), 10001u);
  EXPECT_GT(run.points.size(), 1u);
}

TEST(FoilSimulation, PlanWithoutStepsIsRefused) {
  FoilSimulationInput input;
  input.pulse.ratio = 0.5;
  input.plan.total = 1000;
  EXPECT_FALSE(CanSimulateFoil(input));
  // The single point is the start state; no step is taken.
  EXPECT_EQ(SimulateFoil(FoilSettings{}, input).points.size(), 1u);
}

}  // namespace
}  // namespace zefa
