/*
 * Integrates temperature and mass thickness of the foil through the planned time steps with a
 * fourth-order Runge-Kutta scheme. FoilTimeGrid hands out the step lengths, IsBeamOn switches the
 * power, and the rates come from HeatingRate and SublimationMassRate. A thinned set of points is
 * recorded on the way. The run ends early on Escape, on a runaway temperature or when the foil is
 * nearly gone, and the end time is then moved back.
 */
#include "tools/setup/foil_simulation.h"

#include <algorithm>

#include "foundation/interpolation.h"
#include "platform/system/user_channel.h"
#include "tools/setup/foil_physics.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr int kMostFoilPoints = 10000;
constexpr int kEscapePollSteps = 4096;

// Walks the time grid: the phases of the plan in order, cycle after cycle.
class FoilTimeGrid {
 public:
  FoilTimeGrid(const FoilTimePlan& plan, bool stationary) : plan_(plan), stationary_(stationary) {
    if (!stationary_) SkipEmptyPhases();
  }

  double NextStep() {
    // In a stationary beam taken_ counts all steps and is never reset, so the plateau lasts once
    // the heating steps are used up.
    if (stationary_) return plan_.StepOf(taken_++ < plan_.steps[kFoilHeating] ? kFoilHeating : kFoilHeatedPlateau);
    // The length is read before the phase advances, as the last step of a phase still belongs to
    // it.
    const double step = plan_.StepOf(phase_);
    if (++taken_ >= plan_.steps[phase_]) {
      taken_ = 0;
      phase_ = (phase_ + 1) % kFoilCycle;
      SkipEmptyPhases();
    }
    return step;
  }

 private:
  // The loop ends only if some phase has a step, so CanSimulateFoil has to be checked before a
  // pulsed grid is built.
  void SkipEmptyPhases() {
    while (plan_.steps[phase_] < 1) phase_ = (phase_ + 1) % kFoilCycle;
  }

  // Held by reference: the plan must outlive the grid.
  const FoilTimePlan& plan_;
  bool stationary_;
  int phase_ = kFoilHeating;
  int taken_ = 0;
};

struct FoilState {
  double T;
  double m;
};

}  // namespace

int FoilSimulationIntervals(int total) { return std::clamp(total, 1, kMostFoilPoints); }

bool CanSimulateFoil(const FoilSimulationInput& input) {
  return input.pulse.ratio >= 1 || input.plan.steps[kFoilCycle] > 0;
}

FoilSimulation SimulateFoil(const FoilSettings& settings, const FoilSimulationInput& input,
                            const std::function<void(int)>& progress) {
  FoilSimulation run;
  const double m0 = input.massThickness;
  const double perMass = m0 > 0 ? input.powerLost / m0 : 0;
  const int total = input.plan.total;
  // Limits the stored points: 1e6 steps give a stride of 100, while 1000 steps are all kept.
  const int stride = std::max(1, total / FoilSimulationIntervals(total));
  run.start = 0.01 * input.riseTime;
  run.end = input.plan.range + run.start;
  run.points.reserve(total / stride + 1);
  run.points.push_back({run.start, settings.InitialTemperature, 100, m0 * 1000});
  if (!CanSimulateFoil(input)) return run;

  FoilTimeGrid grid(input.plan, input.pulse.ratio >= 1);
  FoilState state{settings.InitialTemperature, m0};
  double t0 = run.start;
  int shownPercent = -1;
  for (int i = 0; i < total; ++i) {
    if (i % kEscapePollSteps == 0 && i > 0 && User().EscapePressed()) {
      run.interrupted = true;
      run.end = t0;
      break;
    }
    const int percent = static_cast<int>(static_cast<long long>(i) * 100 / total);
    if (progress && percent != shownPercent) progress(shownPercent = percent);
    // Tested before the step is taken; the negated comparison also catches NaN.
    if (state.T > 1e6 || !(state.T > 0)) {
      run.end = t0;
      break;
    }
    const double h = grid.NextStep();
    const double t1 = t0 + h;
    // The beam state of the step's midpoint holds for all four stages.
    const double perMassNow = IsBeamOn(input.pulse, t0 + h / 2) ? perMass : 0;
    bool foilGone = false;
    auto rates = [&](const FoilState& s) {
      // The absorbed power shrinks with the mass, so a thinner foil takes up less heat.
      return FoilState{HeatingRate(settings, s.T, s.m, perMassNow * s.m), SublimationMassRate(settings, s.T)};
    };
    auto advance = [&](double by, const FoilState& rate) {
      FoilState next{state.T + by * rate.T, state.m + by * rate.m};
      if (!(next.m > 0)) {
        // A trial mass below zero is set to 0, for which HeatingRate returns 0; the flag ends the
        // run after this step.
        next.m = 0;
        foilGone = true;
      }
      return next;
    };
    const FoilState k1 = rates(state);
    const FoilState k2 = rates(advance(h / 2, k1));
    const FoilState k3 = rates(advance(h / 2, k2));
    const FoilState k4 = rates(advance(h, k3));
    const FoilState next{state.T + h / 6 * (k1.T + 2 * k2.T + 2 * k3.T + k4.T),
                         state.m + h / 6 * (k1.m + 2 * k2.m + 2 * k3.m + k4.m)};

    if ((i + 1) % stride == 0) {
      // The recorded percentage uses the beam state at the end of the step, not at the midpoint.
      const double power = IsBeamOn(input.pulse, t1) ? perMass * next.m : 0;
      const double percentLost = input.powerLost > 0 ? power / input.powerLost * 100 : 0;
      run.points.push_back({t1, next.T, percentLost, next.m * 1000});
    }
    // Needs the old state, so it precedes the update. For m0 = 8, a fall from 5 at 10 s to 3 at 12
    // s gives 11 s.
    if (run.halfTime < 0 && next.m < m0 / 2) run.halfTime = InterpolateLinear(state.m, t0, next.m, t1, m0 / 2);
    if (!(next.m > 0) || next.m < 0.05 * m0 || foilGone) {
      // The end is the start of this step, the last time with an accepted state.
      run.end = t0;
      break;
    }
    state = next;
    t0 = t1;
  }
  return run;
}

}  // namespace zefa
