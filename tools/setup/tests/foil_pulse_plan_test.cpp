/*
 * Checks how a beam's time structure is reduced to an equivalent pulse and how that pulse becomes
 * a plan of time steps. ReducePulseStructure gives the on-off ratio and pulse length, IsBeamOn
 * reads them for a moment in time, and PlanTimeSteps splits heating, cooling and plateaus into
 * steps scaled by the thermal times. The thermal times are fixed here, so the step counts can be
 * worked out by hand.
 */
#include "tools/setup/foil_pulse_plan.h"

#include <gtest/gtest.h>

#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

const FoilThermalTimes kFoilTestTimes{.rise = 1e-3, .fall = 2e-3, .plateau = 1e-4};

TEST(FoilPulsePlan, ReducedStructures) {
  const FoilPulse stationary = ReducePulseStructure(FoilSettings{}, 2);
  EXPECT_EQ(stationary.ratio, 1);

  const FoilPulse pulsed = ReducePulseStructure(FoilSettings{.FluxStructure = kFoilPulsedBeam}, 2);
  EXPECT_NEAR(pulsed.ratio, 0.05, 1e-12);
  // The period is length / ratio = 0.01 / 0.05 = 0.2 s; less the pulse itself, 0.19 s remain.
  EXPECT_NEAR((1 / pulsed.ratio - 1) * pulsed.length, 0.19, 1e-12);  // without beam

  const FoilPulse longPulse =
      ReducePulseStructure(FoilSettings{.FluxStructure = kFoilPulsedBeam, .PulseDuration = 0.5}, 2);
  // 0.5 s at 5 pulses per second would give 2.5, so the ratio is bounded at 1, a beam that is
  // always on.
  EXPECT_EQ(longPulse.ratio, 1);

  const FoilPulse rotating = ReducePulseStructure(FoilSettings{.FluxStructure = kFoilRotatingTarget}, 2);
  EXPECT_NEAR(rotating.rotationSpeed, 6283.19, 0.01);
  // The spot extent over the speed: 2 / 6283.19 = 3.183e-4 s.
  EXPECT_NEAR(rotating.crossingTime, 3.183e-4, 1e-7);
  EXPECT_EQ(rotating.length, rotating.crossingTime);
  EXPECT_EQ(rotating.rate, 5);
  // A foil that stands still leaves the whole rotation period as the bound.
  const FoilPulse resting = ReducePulseStructure(
      FoilSettings{.FluxStructure = kFoilRotatingTarget, .RotationTargetFrequency = 0}, 2);
  EXPECT_EQ(resting.crossingTime, 0);
  EXPECT_GT(resting.ratio, 0);
}

TEST(FoilPulsePlan, BeamOnWithinEachPulse) {
  const FoilPulse pulsed = ReducePulseStructure(FoilSettings{.FluxStructure = kFoilPulsedBeam}, 2);
  struct Case {
    double t;
    bool on;
  };
  // The time is folded into the 0.2 s period: 0.2005 lies 0.5 ms into the second pulse, while
  // 1.215 lies 15 ms into its period and the pulse lasts 10 ms.
  for (const Case c : {Case{0, true}, Case{0.005, true}, Case{0.011, false}, Case{0.199, false},
                       Case{0.2005, true}, Case{1.215, false}})
    EXPECT_EQ(IsBeamOn(pulsed, c.t), c.on) << c.t;
  EXPECT_TRUE(IsBeamOn(FoilPulse{}, 123));
}

TEST(FoilPulsePlan, StationaryPlanHeatsThenHolds) {
  const FoilPulse stationary;
  for (const int size : {0, 1, 3}) {
    const FoilTimePlan plan = PlanTimeSteps(FoilSettings{.SimulationSize = size}, stationary, kFoilTestTimes);
    // A heating step is a hundredth of the rise time, 1e-5 s, so 500 steps cover 5 rise times and
    // 2500 cover 25.
    const int heating = size == 0 ? 500 : 2500;
    EXPECT_EQ(plan.steps[kFoilHeating], heating);
    // The plateau takes the steps that heating leaves of the total, but at least 10.
    EXPECT_EQ(plan.steps[kFoilHeatedPlateau], std::max(plan.total - heating, 10));
    EXPECT_EQ(plan.cycles, 1);
    EXPECT_DOUBLE_EQ(plan.range, heating * 1e-5 + plan.steps[kFoilHeatedPlateau] * 1e-4);
  }
}

TEST(FoilPulsePlan, PulsedPlanSpansWholeCycles) {
  const FoilPulse pulsed = ReducePulseStructure(FoilSettings{.FluxStructure = kFoilPulsedBeam}, 2);
  const FoilTimePlan plan = PlanTimeSteps(FoilSettings{}, pulsed, kFoilTestTimes);
  EXPECT_EQ(plan.total, 10000);
  EXPECT_EQ(plan.steps[kFoilHeating], 100);
  EXPECT_DOUBLE_EQ(plan.durations[kFoilHeating], 1e-3);
  EXPECT_EQ(plan.steps[kFoilHeatedPlateau], 90);  // 9 ms of 0.1 ms
  EXPECT_EQ(plan.steps[kFoilCooledPlateau], 300);
  EXPECT_NEAR(plan.durations[kFoilCycle], 0.2, 1e-12);
  // Integer division drops a cycle that would not fit whole, so the range is a multiple of the 0.2
  // s period.
  EXPECT_EQ(plan.cycles, 10000 / plan.steps[kFoilCycle]);
  EXPECT_NEAR(plan.range, plan.cycles * 0.2, 1e-12);

  // Pulses shorter than the rise time are heated in 100 steps of their own length.
  const FoilPulse shortPulse =
      ReducePulseStructure(FoilSettings{.FluxStructure = kFoilPulsedBeam, .PulseDuration = 1e-4}, 2);
  const FoilTimePlan shortPlan = PlanTimeSteps(FoilSettings{}, shortPulse, kFoilTestTimes);
  // 99 allows for a step lost when the quotient of the two times is cut to an integer.
  EXPECT_GE(shortPlan.steps[kFoilHeating], 99);
  EXPECT_EQ(shortPlan.steps[kFoilHeatedPlateau], 0);
  EXPECT_DOUBLE_EQ(shortPlan.durations[kFoilHeating], 1e-4);
}

TEST(FoilPulsePlan, PlanWithoutStepsHasNoCycles) {
  FoilPulse empty;
  empty.length = 0;
  empty.ratio = 1e-20;
  const FoilTimePlan plan = PlanTimeSteps(FoilSettings{}, empty, FoilThermalTimes{});
  // The cycle count comes from dividing by the steps of a cycle, so a cycle of 0 steps has to be
  // caught first.
  EXPECT_EQ(plan.steps[kFoilCycle], 0);
  EXPECT_EQ(plan.cycles, 0);
  EXPECT_EQ(plan.range, 0);
}

}  // namespace
}  // namespace zefa
