#pragma once
// The number of reaction calculations in progress (production cross sections,
// secondary reactions), per thread. While it is positive the setup panels do not repaint.

namespace zefa {

inline thread_local constinit int gCalculationDepth = 0;

// Counts one calculation for its scope, on every path out of it.
class CalculationDepthScope {
 public:
  CalculationDepthScope() { ++gCalculationDepth; }
  ~CalculationDepthScope() { --gCalculationDepth; }
  CalculationDepthScope(const CalculationDepthScope&) = delete;
  CalculationDepthScope& operator=(const CalculationDepthScope&) = delete;
};

}  // namespace zefa
