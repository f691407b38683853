#pragma once
// The three-valued sign of a number, as reports and plots compare values.

namespace zefa {

// -1 for x < 0, 0 for x == 0, +1 otherwise.
inline constexpr double SignOfOrZero(double x) { return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0); }

}  // namespace zefa
