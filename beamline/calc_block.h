#pragma once
// CalcBlock: the layout of the per-nucleus result columns that every Ccalc follows:
// nine leading columns, then a group of columns per block of the line.

namespace zefa {

inline constexpr int kLeadingResultColumns = 9;

class CalcBlock {
 public:
  // Total number of result columns.
  int Count() const { return count_; }

 private:
  int count_ = kLeadingResultColumns;
};

extern CalcBlock* gCalcBlock;

}  // namespace zefa
