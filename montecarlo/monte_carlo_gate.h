#pragma once
// The Monte Carlo gates: a window on one quantity at a block that a ray must
// pass (AND) or must miss (NOT), and the four program-wide gates.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zefa {

class BLOCK;

// One quantity at a block (types 0..31), or between a start and a stop block
// (types 16 and 17). The codes ("W1", "D12": kind letter and ordinal among
// the blocks of the kind) name the blocks while a document is read or written.
struct TransPlot_component {
  using BlockCode = std::array<char, 5>;
  enum Which : int { kBlock = 0, kStart = 1, kStop = 2 };
  static constexpr std::array<Which, 3> kPointers = {kBlock, kStart, kStop};

  TransPlot_component(int type, BLOCK* block, BLOCK* start, BLOCK* stop);
  void ClearCodes();
  // The text as the code; a text of more than four characters is no code.
  void SetCode(Which which, std::string_view text);

  // Each pointer from its code: the first block from the stripper on (Fit
  // blocks skipped) with the code's letter and ordinal; the stripper when
  // none has them.
  void ResolveBlocks();
  // The codes of the pointers; a pointer that is not a block of the line
  // writes the stripper's code.
  void StoreCodes();

  BLOCK*& Pointer(Which which) { return which == kBlock ? block : which == kStart ? start : stop; }
  // The block the type is measured at, or its start and stop blocks.
  bool Needs(Which which) const;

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
  bool Contains(double value) const { return low <= value && value <= high; }

  // The condition; with check, first brought in line with the beam line: a
  // type outside 0..31 becomes 0; an empty pointer, or one that is no block
  // of the line, becomes the stripper; while the condition is set, so does
  // a block not enabled before the first Faraday cup. Replacing a block the
  // type needs clears the condition. Compares addresses only.
  int Validate(bool check);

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

// After a document is read: each gate's blocks from its codes, then validated.
void ResolveMonteCarloGates();
// After the line changed (a configuration read, blocks deleted): each gate validated.
void ValidateMonteCarloGates();
// The gates' blocks on the calling thread's line as it is: after an edit of the line since
// the gates were last bound to it, each block is taken at its place in the line
// (found again by LineBinding; the stripper when it is gone) and the gates are validated. The
// calling thread's users of the gates' blocks call it first; Resolve and Validate bind them.
void GatesFollowLine();
// What the active gates count, after GatesFollowLine: index, condition, limits, type and the
// identities of their blocks. A plot's stamp holds it beside the results' stamp.
std::string GatesStampText();

}  // namespace zefa
