#include "deexcitation/csev_line.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/chart_tables.h"

namespace zefa {

namespace {

constexpr int kCsevColumns = 7;
enum CsevColumn { kCsevZ, kCsevN, kCsevCS, kCsevDCS, kCsevShape, kCsevExLow, kCsevExHigh };

// The next field at or after `at`, which moves past it; empty at the end.
std::string NextCsevField(const std::string& line, std::size_t& at) {
  const std::size_t start = line.find_first_not_of(" \t,\r", at);
  if (start == std::string::npos) {
    at = line.size();
    return {};
  }
  at = std::min(line.find_first_of(" \t,\r", start), line.size());
  return line.substr(start, at - start);
}

// The columns of a line; a missing or non-numeric one is empty. The shape
// may follow the tag "R" or "r", directly ("R0") or as the next field ("R 0").
std::array<std::optional<double>, kCsevColumns> CsevColumns(const std::string& line) {
  std::array<std::optional<double>, kCsevColumns> columns;
  std::size_t at = 0;
  for (int c = 0; c < kCsevColumns; ++c) {
    std::string field = NextCsevField(line, at);
    if (c == kCsevShape && (field == "R" || field == "r")) field = NextCsevField(line, at);
    else if (c == kCsevShape && !field.empty() && (field[0] == 'R' || field[0] == 'r')) field.erase(0, 1);
    if (field.empty()) break;
    char* stop = nullptr;
    const double value = std::strtod(field.c_str(), &stop);
    if (stop != field.c_str() && *stop == '\0') columns[c] = value;
  }
  return columns;
}

// The first column that is missing or out of range; kCsevColumns when the line
// counts.
int FirstBadCsevColumn(const std::array<std::optional<double>, kCsevColumns>& c) {
  const auto within = [](const std::optional<double>& value, double low, double high) {
    return value && *value >= low && *value <= high;
  };
  if (!within(c[kCsevZ], 1, kChartMaxZ + 0.999)) return kCsevZ;
  if (!within(c[kCsevN], 0, kChartMaxN + 0.999)) return kCsevN;
  if (!within(c[kCsevCS], 0, DBL_MAX)) return kCsevCS;
  if (!within(c[kCsevDCS], -DBL_MAX, DBL_MAX)) return kCsevDCS;
  if (!within(c[kCsevShape], 0, 3) || *c[kCsevShape] != std::floor(*c[kCsevShape])) return kCsevShape;
  if (!within(c[kCsevExLow], 0, DBL_MAX)) return kCsevExLow;
  if (!within(c[kCsevExHigh], *c[kCsevExLow], DBL_MAX)) return kCsevExHigh;
  return kCsevColumns;
}

}  // namespace

std::string ParseCsevLine(const std::string& text, CsevLine& line) {
  static const char* const kColumnNames[] = {"Z", "N", "cross section", "cross-section error", "shape",
                                             "lower excitation energy", "upper excitation energy"};
  const auto c = CsevColumns(text);
  if (const int bad = FirstBadCsevColumn(c); bad < kCsevColumns) return kColumnNames[bad];
  line = {static_cast<int>(*c[kCsevZ]), static_cast<int>(*c[kCsevN]), *c[kCsevCS], *c[kCsevDCS], static_cast<int>(*c[kCsevShape]),
          *c[kCsevExLow], *c[kCsevExHigh]};
  return {};
}

}  // namespace zefa
