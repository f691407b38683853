#pragma once
// Small scalar helpers of the numerical routines.

namespace zefa {

// 2^-52, the spacing of doubles at 1.
inline constexpr double MachineEpsilon() { return 2.220446049250313e-16; }

// b when b >= a, else a.
inline constexpr double MaxOf(double a, double b) { return b >= a ? b : a; }
// a when b >= a, else b.
inline constexpr double MinOf(double a, double b) { return b >= a ? a : b; }
// +1 for x >= 0 (-0 included), else -1.
inline constexpr double SignOf(double x) { return x >= 0 ? 1.0 : -1.0; }
inline constexpr double AbsOf(double x) { return x < 0 ? -x : x; }
// -1 for i < 0, else +1.
inline constexpr int IntSignOf(int i) { return i < 0 ? -1 : 1; }

}  // namespace zefa
