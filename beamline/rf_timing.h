#pragma once
// The setting fragment at an RF block in columns of energy and time of flight
// ("<E>-dE", "<E>", "<E>+dE", then "<E>-dE/2", "<E>+dE/2"; the slower ions
// arrive later), and the RF phase an ion meets.
//
// Units: energies MeV/u, times ns, angular frequency rad/s, phases degrees,
// lengths m.

#include <array>

namespace zefa {

class BLOCK;

struct RfColumns {
  std::array<double, 5> energy{};
  std::array<double, 5> time{};
};

// From the mean energy E with spread dE and the mean time T with spread dT;
// E - dE and T - dT are kept at 0 or above, the two half columns take their
// time from the parabola through the first three.
RfColumns MakeRfColumns(double E, double dE, double T, double dT);
// Traces gSettingNucleus from the target to the block and makes its columns.
RfColumns TraceRfColumns(BLOCK& block);

// Phase of the RF at time t: t omega - shift, brought into [0, 360).
double RfPhaseInTurn(double timeNs, double omega, double shiftDegrees);
// Phase of the RF at time t: t omega + shift less the whole turns counted
// towards zero (so a negative value stays in (-360, 0]).
double RfPhaseSigned(double timeNs, double omega, double shiftDegrees);
// Time of flight to the middle of a gap behind a drift La at the energy.
double TimeToGapMiddle(double timeNs, double energy, double gap, double before);

}  // namespace zefa
