#pragma once
// Integer powers by repeated multiplication: x^0 = 1 for every x (0^0
// included) and 0 for a negative exponent (not 1/x^|n|).

namespace zefa {

inline constexpr double IntPower(double x, int n) {
  if (n < 0) return 0.0;
  double result = 1.0;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

// The same in int arithmetic; callers keep the result inside the int range.
inline constexpr int IntPowerInt(int i, int n) {
  if (n < 0) return 0;
  int result = 1;
  for (int k = 0; k < n; ++k) result *= i;
  return result;
}

}  // namespace zefa
