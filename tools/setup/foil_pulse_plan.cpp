/*
 * Reduces the beam's time structure to one on-off signal and spreads the simulation steps over it.
 * ReducePulseStructure gives length, rate and duty ratio; ThermalTimeScales gives the seconds per
 * kelvin for heating, cooling and the plateau. PlanTimeSteps combines both into fine ramps
 * followed by coarser plateaus, and IsBeamOn later tells whether a time falls in a pulse. A ratio
 * of 1 selects the stationary treatment in both.
 */
#include "tools/setup/foil_pulse_plan.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr int kPhaseSteps = 100;    // steps of heating and of cooling
constexpr int kPlateauSteps = 300;  // most steps of a plateau

double AtLeast(double value, double floor) { return value > floor ? value : floor; }

// Steps and durations of a beam phase of length `span`: `steps` ramp steps of `ramp`
// each, then the plateau. Fills phase `first` and the following one.
void PlanPhase(FoilTimePlan& plan, int first, double span, double ramp, double plateau) {
  // The caller must have set the step counts of both phases, since they serve as the ramp length
  // and the plateau limit.
  double rampTime = plan.steps[first] * ramp;
  if (span < rampTime && span > 0) {
    // A phase shorter than its ramp keeps the step count and shrinks the step: 100 steps of 1 ms
    // in a 10 ms pulse become 0.1 ms each.
    ramp = span / plan.steps[first];
    rampTime = span;
  }
  if (rampTime >= span) {
    // The truncation may lose a step, but StepOf divides the duration by the final count, so the
    // steps still cover the span.
    plan.steps[first] = ramp > 0 ? static_cast<int>(span / ramp) : 0;
    plan.steps[first + 1] = 0;
    plan.durations[first] = span;
    plan.durations[first + 1] = 0;
    return;
  }
  plan.durations[first] = rampTime;
  plan.durations[first + 1] = span - rampTime;
  const double quotient = plan.durations[first + 1] / plateau;
  // A larger quotient leaves the preset count, and StepOf then gives longer steps. Comparing
  // before the cast also keeps a huge quotient out of the int.
  if (quotient <= kPlateauSteps) plan.steps[first + 1] = static_cast<int>(quotient);
}

}  // namespace

FoilPulse ReducePulseStructure(const FoilSettings& settings, double extent) {
  FoilPulse pulse;
  const int structure = settings.FluxStructure;
  if (structure == kFoilStationaryBeam) return pulse;
  if (structure == kFoilPulsedBeam) {
    pulse.length = settings.PulseDuration;
    pulse.rate = settings.RepetitionFrequency;
  } else {
    // The factor 10 turns cm into mm to match the extent. At 5 Hz and 20 cm the speed is about
    // 6283 mm/s, and a 10 mm spot passes in about 1.6 ms.
    pulse.rotationSpeed = kTwoPi * settings.RotationTargetFrequency * settings.RotationTargetRadius * 10;
    pulse.crossingTime = pulse.rotationSpeed > 1e-10 ? extent / pulse.rotationSpeed : 0;
    const double tc = pulse.crossingTime;
    if (structure == kFoilRotatingTarget) {
      pulse.rate = settings.RotationTargetFrequency;
      pulse.length = std::min(tc, 1 / AtLeast(pulse.rate, 1e-10));
    } else {
      // Length times rate becomes the product of the two duty ratios. A pulse of 0.01 s and a
      // crossing of 0.002 s, both with period 0.2 s, give length 0.002, rate 0.25 and ratio 0.0005
      // = 0.05 * 0.01.
      const double a = AtLeast(settings.PulseDuration, 1e-12);
      const double b = AtLeast(tc, 1e-12);
      double beamPeriod = 1 / AtLeast(settings.RepetitionFrequency, 1e-10);
      double rotationPeriod = 1 / AtLeast(settings.RotationTargetFrequency, 1e-10);
      // A period is at least as long as its own on-time, which keeps either duty ratio at or below
      // 1.
      if (a > beamPeriod) beamPeriod = a;
      if (b > rotationPeriod) rotationPeriod = b;
      pulse.length = settings.PulseDuration < tc ? settings.PulseDuration : tc;
      pulse.rate = std::max(a, b) / beamPeriod / rotationPeriod;
    }
  }
  if (!(pulse.rate > 0)) pulse.rate = 1;
  // The lower bound keeps 1 / ratio finite in PlanTimeSteps.
  pulse.ratio = std::clamp(pulse.length * pulse.rate, 1e-20, 1.0);
  return pulse;
}

bool IsBeamOn(const FoilPulse& pulse, double t) {
  if (pulse.ratio >= 1) return true;
  if (!(pulse.ratio > 0)) return false;
  // Whole cycles are removed first: t = 0.43 s at 5 Hz leaves 0.03 s, which is outside a 0.01 s
  // pulse.
  const double cycles = std::trunc(t * pulse.rate);
  return t - cycles / pulse.rate <= pulse.length;
}

FoilThermalTimes ThermalTimeScales(const FoilSettings& settings, double T, double m, double power) {
  FoilThermalTimes times;
  double x = HeatingRate(settings, settings.InitialTemperature, m, power);
  times.rise = 1 / (x < 1e-30 ? 1 : x);
  x = HeatingRate(settings, T, m, 0);
  times.fall = 1 / std::fabs(std::fabs(x) < 1e-30 ? -1 : x);
  // Taken one kelvin above T because in a stationary beam heating and radiation balance at T
  // itself and the rate would vanish there.
  x = HeatingRate(settings, T + 1, m, power);
  times.plateau = std::fabs(1 / (std::fabs(x) < 1e-30 ? 1 : x));
  return times;
}

int FoilSimulationSteps(int simulationSize) {
  int steps = 1000;
  for (int i = 0; i < std::clamp(simulationSize, 0, 4); ++i) steps *= 10;
  return steps;
}

FoilTimePlan PlanTimeSteps(const FoilSettings& settings, const FoilPulse& pulse, const FoilThermalTimes& times) {
  FoilTimePlan plan;
  plan.total = FoilSimulationSteps(settings.SimulationSize);
  plan.steps = {kPhaseSteps, kPlateauSteps, kPhaseSteps, kPlateauSteps, 0};
  const double riseStep = times.rise / kPhaseSteps;
  const double fallStep = times.fall / kPhaseSteps;

  if (pulse.ratio >= 1) {
    plan.steps = {kPhaseSteps * (settings.SimulationSize > 0 ? 25 : 5), 0, 0, 0, 0};
    plan.durations[kFoilHeating] = plan.steps[kFoilHeating] * riseStep;
    plan.steps[kFoilHeatedPlateau] = std::max(plan.total - plan.steps[kFoilHeating], 10);
    plan.durations[kFoilHeatedPlateau] = plan.steps[kFoilHeatedPlateau] * times.plateau;
    plan.cycles = 1;
    plan.range = plan.durations[kFoilHeating] + plan.durations[kFoilHeatedPlateau];
    return plan;
  }

  PlanPhase(plan, kFoilHeating, pulse.length, riseStep, times.plateau);
  // The off-time is the period less the pulse: length 0.01 s and ratio 0.05 give 19 * 0.01 = 0.19
  // s.
  PlanPhase(plan, kFoilCooling, (1 / pulse.ratio - 1) * pulse.length, fallStep, times.plateau);
  plan.steps[kFoilCycle] = 0;
  plan.durations[kFoilCycle] = 0;
  for (int phase = kFoilHeating; phase < kFoilCycle; ++phase) {
    plan.steps[kFoilCycle] += plan.steps[phase];
    plan.durations[kFoilCycle] += plan.durations[phase];
  }
  // Only whole cycles are planned: 10000 steps with 800 per cycle give 12 cycles, so fewer than
  // the total may be covered by the range.
  if (plan.steps[kFoilCycle] > 0) plan.cycles = plan.total / plan.steps[kFoilCycle];
  plan.range = plan.cycles * plan.durations[kFoilCycle];
  return plan;
}

}  // namespace zefa
