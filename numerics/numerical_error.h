#pragma once
// Run-time error reporting of the numerical routines and the work counters of
// the production integrators. A routine that meets an impossible situation
// writes a report to the standard error stream, carries on, and tells its
// caller through the status it returns.

#include <cstdint>

namespace zefa {

// What a numerical routine tells its caller besides its printed report.
enum class NumericalStatus {
  kOk = 0,
  kSingularMatrix,     // a zero row or a zero pivot was met (pivot floor 1e-20 used)
  kInvalidArguments,   // nothing was computed
  kAllocationFailure,  // storage could not be had
  kNotPowerOfTwo,      // a transform length that is not a power of two
};

// While nonzero, NumericalError writes its text (nothing changes it).
extern int16_t gNumericalErrorSwitch;
// Set to 1 by every NumericalError call.
extern int16_t gNumericalErrorRaised;
// Most derivative evaluations (or steps) an integrator may spend in one call.
extern int32_t gIntegrationWorkLimit;
// The work an integrator has done in its current call.
extern int32_t gIntegrationWorkCount;

// Writes "Numerical Recipes run-time error...\n" and the message with a line
// end to the standard error stream (while the switch is on), raises the flag
// and returns.
void NumericalError(const char* message);

}  // namespace zefa
