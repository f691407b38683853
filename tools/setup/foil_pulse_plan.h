#pragma once
// Time structure of the beam seen by the centre of the spot on a stripper foil,
// the foil's thermal time scales and the time steps of the pulsed simulation.

#include <array>

namespace zefa {

struct FoilSettings;

// One periodic on-off signal: pulses of the reduced length at the reduced rate.
struct FoilPulse {
  double length = 0;        // reduced pulse length tau_p, s
  double rate = 1;          // reduced repetition rate nu, Hz
  double ratio = 1;         // fraction of time with beam, 1e-20..1
  double rotationSpeed = 0; // peripheral speed of the spot, mm/s
  double crossingTime = 0;  // time for the spot extent to pass, s
};

// The reduced structure of FluxStructure for a spot extent D (mm); a stationary
// beam has ratio 1.
FoilPulse ReducePulseStructure(const FoilSettings& settings, double extent);

bool IsBeamOn(const FoilPulse& pulse, double t);

struct FoilThermalTimes {
  double rise = 0;     // s for +1 K from T0 under the power
  double fall = 0;     // s for -1 K from T without power
  double plateau = 0;  // s for 1 K near T + 1 under the power
};

// T: stationary temperature, m: mass thickness (g/cm2), power: lost during a pulse.
FoilThermalTimes ThermalTimeScales(const FoilSettings& settings, double T, double m, double power);

enum FoilPhase : int { kFoilHeating = 0, kFoilHeatedPlateau, kFoilCooling, kFoilCooledPlateau, kFoilCycle };

struct FoilTimePlan {
  std::array<int, 5> steps{};          // per phase and for the cycle
  std::array<double, 5> durations{};   // s
  int cycles = 0;
  int total = 0;                       // Ntot
  double range = 0;                    // simulated time, s
  // Length of a step of the phase (0 for a phase without steps).
  double StepOf(int phase) const { return steps[phase] >= 1 ? durations[phase] / steps[phase] : 0; }
};

// Ntot of SimulationSize 0..4: 1e3 .. 1e7.
int FoilSimulationSteps(int simulationSize);

// A pulsed plan without any step in its cycle has no cycles and range 0.
FoilTimePlan PlanTimeSteps(const FoilSettings& settings, const FoilPulse& pulse, const FoilThermalTimes& times);

}  // namespace zefa
