#pragma once
// Temperature and thickness of a stripper foil in time under the reduced pulse
// structure: heating by the beam, radiative cooling and sublimation (method [1]),
// integrated by fourth-order Runge-Kutta steps on the planned time grid.

#include <functional>
#include <vector>

#include "tools/setup/foil_pulse_plan.h"

namespace zefa {

struct FoilSimulationPoint {
  double time = 0;          // s
  double temperature = 0;   // K
  double powerPercent = 0;  // power lost, % of its value at the start
  double thickness = 0;     // mg/cm2
};

struct FoilSimulation {
  std::vector<FoilSimulationPoint> points;  // the start and every stride-th step
  double start = 0;       // s, 1 % of the rise time
  double end = 0;         // s, where the run ended
  double halfTime = -1;   // s at which half the mass is gone, -1 when it is not
  bool interrupted = false;  // stopped by Escape
};

struct FoilSimulationInput {
  FoilPulse pulse;
  FoilTimePlan plan;
  double riseTime = 0;       // s
  double massThickness = 0;  // m0, g/cm2 along the path
  double powerLost = 0;      // W/cm2 during a pulse at m0
};

// Points recorded for a plan of `total` steps: min(total, 10000) after the first.
int FoilSimulationIntervals(int total);

// False for a pulsed plan without a step in its cycle: it cannot be run.
bool CanSimulateFoil(const FoilSimulationInput& input);

// Runs the plan; progress (0..100) is reported when it changes, and Escape stops the
// run with what was computed.
FoilSimulation SimulateFoil(const FoilSettings& settings, const FoilSimulationInput& input,
                            const std::function<void(int)>& progress = {});

}  // namespace zefa
