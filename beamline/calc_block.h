#pragma once
// CalcBlock: the layout of the per-nucleus result columns that every Ccalc
// follows: nine leading columns, then a group of columns per enabled block of the
// line at fixed offsets from the block's first column (+0 block transmission,
// +1/+2 X/Y space, +3/+4 X/Y angular, +5 unreacted (Delay: survival), +6 charge
// ratio (Delay: regular efficiency), +7 unstopped (Delay: efficiency from rate),
// +8 secondary reactions, target only). Ccalc::ComputeTotalTransmission, which
// multiplies the +0 columns along the line, and ResultArraySize are defined with it.

#include <memory>
#include <string>
#include <vector>

namespace zefa {

inline constexpr int kLeadingResultColumns = 9;

// How a column applies: 1 the transmission of a block that acts, 2 the column
// applies, 3 it does not apply in the present line (its factor stays 1); 0 and 4
// are the template values of the leading columns (4 the reaction name).
enum ColumnState : int {
  kGlobalColumn = 0,
  kActingBlockColumn = 1,
  kApplyingColumn = 2,
  kNotApplyingColumn = 3,
  kTextColumn = 4,
};

struct CalcColumn {
  std::string blockLabel;  // empty for the leading columns
  const char* caption = "";
  const char* format = "";
  bool percent = false;
  int state = kGlobalColumn;
  bool shown = true;
};

class CalcBlock {
 public:
  CalcBlock() { Build(); }

  void Clear();
  // Builds the layout from the current line, then UpdateStates.
  void Build();
  void Rebuild() {
    Clear();
    Build();
  }
  // True (after a rebuild) when the line no longer matches the layout; always
  // ends with UpdateStates.
  bool CheckLine();
  void UpdateStates();

  // Total number of result columns.
  int Count() const { return static_cast<int>(columns_.size()); }
  const CalcColumn& Column(int i) const { return columns_[i]; }
  int BlockCountInLayout() const { return static_cast<int>(blockColumnCounts_.size()); }
  // First column of the first Faraday cup; -1 when there is none.
  int FirstFaradayCupColumn() const { return firstCupColumn_; }

 private:
  std::vector<CalcColumn> columns_;
  std::vector<int> blockColumnCounts_;
  int firstCupColumn_ = -1;
};

// Per thread: the layout of the thread's line.
extern thread_local constinit CalcBlock* gCalcBlock;

}  // namespace zefa
