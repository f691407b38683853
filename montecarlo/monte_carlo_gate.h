#pragma once
// The Monte Carlo gates: a window on one quantity at a block that a ray must
// pass (AND) or must miss (NOT), and the four program-wide gates.

#include <array>
#include <cstdint>
#include <memory>

namespace zefa {

class BLOCK;

// One quantity at a block (types 0..31), or between a start and a stop block
// (types 16 and 17). The codes ("W1", "D12") name the blocks while a document
// is read or written.
struct TransPlot_component {
  using BlockCode = std::array<char, 5>;

  TransPlot_component(int type, BLOCK* block, BLOCK* start, BLOCK* stop);
  void ClearCodes();

  int type;
  std::uint8_t rf = 0;  // time of flight relative to the cyclotron RF (type 16)
  BLOCK* block;
  BLOCK* start;
  BLOCK* stop;
  std::array<BlockCode, 3> codes{};  // of block, start, stop
};

enum GateCondition : int { kGateAbsent = 0, kGateAnd = 1, kGateNot = 2 };

class o_gate {
 public:
  // Limits -100 and +100, not in use, no condition, type 0 at the stripper.
  o_gate();

  void SetInUse(std::uint8_t inUse) { inUse_ = inUse; }
  bool IsInUse() const { return inUse_ > 0; }
  void SetCondition(int condition) { condition_ = condition; }
  int Condition() const { return condition_; }
  bool IsActive() const { return inUse_ != 0 && condition_ != kGateAbsent; }

  double low = -100;  // inclusive limits, unit of the quantity
  double high = 100;
  TransPlot_component component;

 private:
  std::uint8_t inUse_ = 0;
  int condition_ = kGateAbsent;
};

inline constexpr int kMonteCarloGateCount = 4;
// Gates 1..4; made at start-up, freed at exit.
inline std::array<std::unique_ptr<o_gate>, kMonteCarloGateCount> gMCGates;

}  // namespace zefa
