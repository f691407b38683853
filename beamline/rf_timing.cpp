/*
 * Turns an energy and a flight time, with their spreads, into matched columns, and flight times
 * into RF phases. TraceRfColumns gets its values from a trace of the setting nucleus between the
 * target and the block and passes them to MakeRfColumns. The two phase functions take ns and
 * rad/s, and differ in the sign of the shift and in the range they return.
 */
#include "beamline/rf_timing.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {
constexpr double kTurnsPerRadian = 0.15915494309189526;
constexpr double kDegreesPerRadian = 57.2957795130823;
constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr double kNsPerMetreAtLight = 3.335640951981521;
}  // namespace

RfColumns MakeRfColumns(double E, double dE, double T, double dT) {
  RfColumns c;
  c.energy = {std::max(E - dE, 0.0), E, E + dE, 0, 0};
  // The slower ion arrives later, so the lowest energy is paired with T + dT.
  c.time = {T + dT, T, std::max(T - dT, 0.0), 0, 0};
  c.energy[3] = (c.energy[0] + c.energy[1]) / 2;
  c.energy[4] = (c.energy[2] + c.energy[1]) / 2;
  for (int k = 3; k < 5; ++k)
    c.time[k] = InterpolateParabola(c.energy[0], c.time[0], c.energy[1], c.time[1], c.energy[2], c.time[2],
                                    c.energy[k]);
  return c;
}

RfColumns TraceRfColumns(BLOCK& block) {
  FragmentTrace trace;
  trace.nucleus = gSettingNucleus;
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = &block;
  trace.detectors.referenceBlock = &block;
  TraceFragment(trace);
  // A traced value of -777 counts as zero, which keeps it out of the column arithmetic.
  const auto known = [](double v) { return v == -777 ? 0.0 : v; };
  return MakeRfColumns(known(trace.refEnergy), known(trace.refEnergySigma), known(trace.flightTime),
                       known(trace.flightTimeSpread));
}

double RfPhaseInTurn(double timeNs, double omega, double shiftDegrees) {
  double x = timeNs * 1e-9 * omega - shiftDegrees * kRadiansPerDegree;
  // Lifts a negative phase by whole turns: -1 rad becomes about 5.28.
  if (x < 0) x += kTwoPi * std::ceil(-x / kTwoPi);
  const double turns = std::floor(x * kTurnsPerRadian);
  const double phase = (x - turns * kTwoPi) * kDegreesPerRadian;
  return phase >= 360 ? phase - 360 : phase;
}

double RfPhaseSigned(double timeNs, double omega, double shiftDegrees) {
  const double x = timeNs * 1e-9 * omega + shiftDegrees * kRadiansPerDegree;
  // Truncation keeps the sign: 370 degrees gives 10 and -370 gives -10.
  const double turns = std::trunc(x * kTurnsPerRadian);
  return (x - turns * kTwoPi) * kDegreesPerRadian;
}

double TimeToGapMiddle(double timeNs, double energy, double gap, double before) {
  // The floor keeps the division finite at zero energy.
  const double beta = std::max(BetaFromEnergy(energy), 1e-5);
  return timeNs + (gap * 0.5 + before) / beta * kNsPerMetreAtLight;
}

}  // namespace zefa
