#pragma once
// Angles brought into one turn in constant time: a floating-point remainder, exact for any
// finite angle however large. A non-finite angle is returned as it is, for its caller to
// refuse.

namespace zefa {

// value - k period in [0, period) for the whole k that puts it there; period above 0.
double RemainderInPeriod(double value, double period);

// Degrees in [0, 360).
double DegreesInTurn(double degrees);

// Degrees in [-180, 180]: an angle in that range is kept as it is, one above it comes into
// (-180, 180] and one below it into [-180, 180), so 540 gives 180 and -540 gives -180.
double DegreesWithinHalfTurn(double degrees);

}  // namespace zefa
