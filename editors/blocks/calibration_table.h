#pragma once
// The calibration table of a magnet (".cal" file): a first line with the column
// count and the row count, then one line per point with one number per column:
// column 0 the current I (A), column 1 the field read (T), column 2 the field
// set (T). Numbers are separated by blanks, commas or tabs and may be followed
// by a comment. Every column must increase strictly down the rows.

#include <string>
#include <vector>

namespace zefa::ui {

enum class CalibrationStatus { kNone, kAbsent, kBadFormat, kLoaded };

// The first line of a calibration file: the column and row counts as read
// (-777 when absent); good when both are at least 2.
struct CalibrationHeader {
  int columns = -777;
  int rows = -777;
  bool Good() const { return columns >= 2 && rows >= 2; }
};
CalibrationHeader ReadCalibrationHeader(const std::string& firstLine);

class CalibrationTable {
 public:
  // Reads the file at path; the table is empty unless the result is kLoaded.
  // kAbsent: no regular file there; kBadFormat: a bad header (fewer than two
  // columns or rows), a missing line or number, or a column that does not increase.
  CalibrationStatus Read(const std::string& path);
  void Clear() { columns_.clear(); }

  bool Empty() const { return columns_.empty(); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return Empty() ? 0 : static_cast<int>(columns_[0].size()); }

  // The value of column b where column a equals x: quadratic through the three
  // points around x inside the table, linear through the first or last two
  // points at its ends and outside it. 0 when the table lacks either column.
  double Lookup(int a, int b, double x) const;

 private:
  std::vector<std::vector<double>> columns_;
};

}  // namespace zefa::ui
