/*
 * Reads a magnet's calibration file into columns of numbers, checks them, and turns a value of one
 * column into the matching value of another. Load gets the path from the block and passes it to
 * Read, which fills a local table line by line and moves it into columns_ once the checks have
 * passed. Lookup depends on those checks, because it takes rising columns of at least two rows for
 * granted.
 */
#include "beamline/calibration_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/line_fault.h"
#include "beamline/optical_block.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

// The first row whose step from the row before is not above 1e-12 of the
// column's largest magnitude (nor a normal number); the row count when every
// step is.
std::size_t FirstFlatStep(const std::vector<double>& column) {
  double largest = 0;
  for (double value : column) largest = std::max(largest, std::fabs(value));
  for (std::size_t i = 1; i < column.size(); ++i) {
    const double step = column[i] - column[i - 1];
    // isnormal also stops a step that overflowed to infinity. For 0, 5, 5 the largest magnitude is
    // 5, the step at index 2 is 0, and 2 is returned.
    if (!(step > 1e-12 * largest) || !std::isnormal(step)) return i;
  }
  return column.size();
}

std::string CalibrationColumnName(int column) {
  static const char* const kNames[] = {"current", "field read", "field set"};
  return column < static_cast<int>(std::size(kNames)) ? kNames[column] : "column " + std::to_string(column + 1);
}

}  // namespace

CalibrationHeader ReadCalibrationHeader(const std::string& firstLine) {
  CalibrationHeader header;
  // The inner call reads the column count and returns where it stopped, so the outer call reads
  // the row count from there. A count that is not found keeps its -777 and fails Good().
  ReadIntToken(header.rows, ReadIntToken(header.columns, firstLine.c_str()));
  return header;
}

std::string CalibrationFilePath(const BLOCK_Optic& block) {
  const std::string& name = block.GetCalibrationFile();
  if (name.empty()) return {};
  return PathInsideFolder(name, JoinPath(gWorkDir, "calibrations"));
}

void CalibrationTable::Clear() {
  columns_.clear();
  fault_.clear();
  state_ = 0;
}

int CalibrationTable::Load(const BLOCK_Optic& block, bool withMessages) {
  Clear();
  const std::string& name = block.GetCalibrationFile();
  // A block that names no file gives 1, as a good load does, so ask Empty() or State() whether
  // there is a table.
  if (name.empty()) return 1;
  const std::string path = CalibrationFilePath(block);
  switch (Read(path)) {
    case CalibrationStatus::kAbsent:
      if (withMessages) User().MessageBox("Calibration file is absent!", path, mb::kOk | mb::kIconError);
      return -1;
    case CalibrationStatus::kBadFormat:
      if (withMessages) User().MessageBox("Bad format!\n" + fault_, name, mb::kOk | mb::kIconError);
      return -2;
    default:
      return 1;
  }
}

CalibrationStatus CalibrationTable::Read(const std::string& path) {
  Clear();
  const std::optional<std::string> text = ReadFileText(path, kCalibrationFileLimit);
  if (!text) return CalibrationStatus::kAbsent;
  std::istringstream file(*text);
  // Set before parsing, so that a refusal below leaves the bad-format state with columns_ still
  // empty; an absent file has already returned with state 0.
  state_ = 1;

  const auto refuse = [&](int line, const std::string& field) {
    fault_ = LineFaultText(path, line, field);
    return CalibrationStatus::kBadFormat;
  };
  std::string line;
  CalibrationHeader header;
  if (std::getline(file, line)) header = ReadCalibrationHeader(line);
  if (!header.Good()) return refuse(1, "column or row count");

  // Filled as the lines are read, so that a header promising more than the
  // file holds costs nothing.
  std::vector<std::vector<double>> columns;
  for (int row = 0; row < header.rows; ++row) {
    if (!std::getline(file, line)) return refuse(row + 2, "row");
    const char* position = line.c_str();
    for (int column = 0; column < header.columns; ++column) {
      double value = kAbsentValue;
      position = ReadDoubleToken(value, position);
      if (value == kAbsentValue || !std::isfinite(value)) return refuse(row + 2, CalibrationColumnName(column));
      if (row == 0) columns.emplace_back();
      columns[column].push_back(value);
    }
  }
  for (int column = 0; column < header.columns; ++column) {
    const std::size_t flat = FirstFlatStep(columns[column]);
    if (flat < columns[column].size()) return refuse(static_cast<int>(flat) + 2, CalibrationColumnName(column));
  }
  columns_ = std::move(columns);
  state_ = ColumnCount() == 2 ? 2 : 3;
  return CalibrationStatus::kLoaded;
}

double CalibrationTable::Lookup(int a, int b, double x) const {
  if (a < 0 || b < 0 || a >= ColumnCount() || b >= ColumnCount()) return 0;
  const std::vector<double>& from = columns_[a];
  const std::vector<double>& to = columns_[b];
  const int rows = RowCount();
  int i = 0;
  while (i < rows && !(from[i] > x)) ++i;
  // i is now the first row above x, or rows if there is none. With 0, 10, 20, 30, x = 15 gives i =
  // 2 and a parabola through rows 0 to 2; x = 5 gives a line through rows 0 and 1; x = 30 gives i
  // = 4, pulled back to 3 for a line through rows 2 and 3.
  if (i == 0) i = 1;
  if (i == 1 || i == rows) {
    if (i == rows) i = rows - 1;
    return InterpolateLinear(from[i - 1], to[i - 1], from[i], to[i], x);
  }
  return InterpolateParabola(from[i - 2], to[i - 2], from[i - 1], to[i - 1], from[i], to[i], x);
}

double CalibrationTable::Interpolate(int a, int b, double value) const {
  return value < 0 ? -Lookup(a, b, -value) : Lookup(a, b, value);
}

}  // namespace zefa
