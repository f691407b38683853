#pragma once
// Keeps a coordinate remapped over the momentum bins (new momenta after
// matter, exit angles, positions) monotonic, so that it can serve as an axis.

#include <span>

namespace zefa {

class distribution2;

// Monotonicity codes of the values handed to MonotoneAxisMap.
inline constexpr int kAxisRising = 1;
inline constexpr int kAxisFalling = -1;
inline constexpr int kAxisMixed = 0;
// The value spans do not hold N + 1 entries of the intensity.
inline constexpr int kAxisMapBadSize = -2;

// Fills out[0..N] from values[0..N] given over the points of intensity (its x
// array is the bin axis). Strictly monotonic values are copied unless force is
// set. Otherwise the values are fitted against the axis (a parabola; a line
// when forced or when the parabola's extremum sits at the intensity peak): the
// part of a parabola beyond an extremum inside the range is replaced by a
// straight continuation, a nearly flat line gets the slope 1e-4 of its
// intercept, and the result is shifted so that the value at the intensity peak
// is kept. Returns the monotonicity code of values, kAxisMapBadSize (out
// untouched) when a span is shorter than N + 1.
int MonotoneAxisMap(distribution2& intensity, std::span<const double> values,
                    std::span<double> out, bool force);

}  // namespace zefa
