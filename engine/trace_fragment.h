#pragma once
// The fragment trace: follows one fragment from the stripper exit to the end of
// the line as a PhysLine (engine/physical_line.h) through the first-order
// optics, slits, RF devices and matter of every enabled block, and writes what
// is asked at the blocks of its DetectorSet into the FragmentTrace record
// (beamline/fragment_trace.h): energies, times of flight, positions, energy
// losses, range, velocity, A/Q, straggling and survival. The transport services
// (beamline/transport_services.h) run it for TraceFragment.
//
// The trace sets the nucleus's charge state stage by stage and leaves it at
// the last stage set; the setting fragment is the same after the call, also
// when it is the nucleus traced. A fragment produced
// in a matter block (mechanism 9, 10, 11) without a distribution record there
// leaves the record untouched.
//
// Units: energies per nucleon MeV/u; total kinetic energy and energy losses
// MeV; times ns; positions and widths mm; angles mrad; rigidity Tm.

namespace zefa {

struct FragmentTrace;

void TraceFragmentAlongLine(FragmentTrace& trace);

}  // namespace zefa
