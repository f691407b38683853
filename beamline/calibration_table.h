#pragma once
// The calibration table of a magnet (".cal" file): a first line with the column
// count and the row count, then one line per point with one number per column:
// column 0 the current I (A), column 1 the field read, column 2 the field set.
// Numbers are separated by blanks, commas or tabs and may be followed by a
// comment. Every number is finite and every column increases strictly down
// the rows, each step above 1e-12 of the column's largest magnitude. The table
// describes positive values: Interpolate answers a negative value with the
// negative of the positive one's result.

#include <string>
#include <vector>

namespace zefa {

class BLOCK_Optic;

// Columns of every table.
inline constexpr int kCalibrationCurrent = 0;
inline constexpr int kCalibrationField = 1;

enum class CalibrationStatus { kNone, kAbsent, kBadFormat, kLoaded };

// The first line of a calibration file: the column and row counts as read
// (-777 when absent); good when both are at least 2.
struct CalibrationHeader {
  int columns = -777;
  int rows = -777;
  bool Good() const { return columns >= 2 && rows >= 2; }
};
CalibrationHeader ReadCalibrationHeader(const std::string& firstLine);

// The file a block names, kept inside the "calibrations" folder of the work
// directory; empty when the block names none.
std::string CalibrationFilePath(const BLOCK_Optic& block);

class CalibrationTable {
 public:
  // Reads the file at path; the table is empty unless the result is kLoaded.
  // kAbsent: no regular file there; kBadFormat: a bad header (fewer than two
  // columns or rows), a missing line or number, or a column that does not increase.
  CalibrationStatus Read(const std::string& path);
  // Loads the block's file: 1 loaded or no file named, -1 absent, -2 bad
  // format; with messages the user is told of the last two.
  int Load(const BLOCK_Optic& block, bool withMessages);
  void Clear();

  bool Empty() const { return columns_.empty(); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return Empty() ? 0 : static_cast<int>(columns_[0].size()); }
  // 0 no table (none named or absent), 1 bad format, 2 two columns, 3 more.
  int State() const { return state_; }
  // The file, line and field of a bad format; empty otherwise.
  const std::string& Fault() const { return fault_; }

  // The value of column b where column a equals x: quadratic through the three
  // points around x inside the table, linear through the first or last two
  // points at its ends and outside it. 0 when the table lacks either column.
  double Lookup(int a, int b, double x) const;
  // Lookup of |value| with value's sign.
  double Interpolate(int a, int b, double value) const;

 private:
  std::vector<std::vector<double>> columns_;
  int state_ = 0;
  std::string fault_;
};

}  // namespace zefa
