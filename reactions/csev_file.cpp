#include "reactions/csev_file.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

#include "foundation/chart_tables.h"
#include "foundation/line_fault.h"

namespace zefa {

namespace {

constexpr std::size_t kLineLength = 1000;
constexpr int kColumns = 7;
enum Column { kZ, kN, kCS, kDCS, kShape, kExLow, kExHigh };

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
std::array<std::optional<double>, kColumns> Columns(const std::string& line) {
  std::array<std::optional<double>, kColumns> columns;
  std::size_t at = 0;
  for (int c = 0; c < kColumns; ++c) {
    std::string field = NextCsevField(line, at);
    if (c == kShape && (field == "R" || field == "r")) field = NextCsevField(line, at);
    else if (c == kShape && !field.empty() && (field[0] == 'R' || field[0] == 'r')) field.erase(0, 1);
    if (field.empty()) break;
    char* stop = nullptr;
    const double value = std::strtod(field.c_str(), &stop);
    if (stop != field.c_str() && *stop == '\0') columns[c] = value;
  }
  return columns;
}

// The first column that is missing or out of range; kColumns when the line
// counts.
int FirstBadCsevColumn(const std::array<std::optional<double>, kColumns>& c) {
  const auto within = [](const std::optional<double>& value, double low, double high) {
    return value && *value >= low && *value <= high;
  };
  if (!within(c[kZ], 1, kChartMaxZ + 0.999)) return kZ;
  if (!within(c[kN], 0, kChartMaxN + 0.999)) return kN;
  if (!within(c[kCS], 0, DBL_MAX)) return kCS;
  if (!within(c[kDCS], -DBL_MAX, DBL_MAX)) return kDCS;
  if (!within(c[kShape], 0, 3) || *c[kShape] != std::floor(*c[kShape])) return kShape;
  if (!within(c[kExLow], 0, DBL_MAX)) return kExLow;
  if (!within(c[kExHigh], *c[kExLow], DBL_MAX)) return kExHigh;
  return kColumns;
}

}  // namespace

std::string ParseCsevLine(const std::string& text, CsevLine& line) {
  static const char* const kColumnNames[] = {"Z", "N", "cross section", "cross-section error", "shape",
                                             "lower excitation energy", "upper excitation energy"};
  const auto c = Columns(text);
  if (const int bad = FirstBadCsevColumn(c); bad < kColumns) return kColumnNames[bad];
  line = {static_cast<int>(*c[kZ]), static_cast<int>(*c[kN]), *c[kCS], *c[kDCS], static_cast<int>(*c[kShape]),
          *c[kExLow], *c[kExHigh]};
  return {};
}

InitialSetStatistics ReadInitialSetStatistics(std::istream& in, const std::string& name) {
  InitialSetStatistics s;
  double excitation = 0, nSum = 0, zSum = 0;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.size() > kLineLength) text.resize(kLineLength);
    if (!text.empty() && text[0] == '!') continue;
    CsevLine line;
    if (const std::string bad = ParseCsevLine(text, line); !bad.empty()) {
      if (s.fault.empty() && text.find_first_not_of(" \t,\r") != std::string::npos)
        s.fault = LineFaultText(name, number, bad);
      continue;
    }
    const int Z = line.Z;
    const int N = line.N;
    const double cs = line.crossSection;
    ++s.count;
    s.crossSectionSum += cs;
    excitation += cs * (line.exLow + line.exHigh) / 2;
    nSum += cs * N;
    zSum += cs * Z;
    s.largestN = std::max(s.largestN, N);
    s.largestZ = std::max(s.largestZ, Z);
    s.smallestN = std::min(s.smallestN, N);
    s.smallestZ = std::min(s.smallestZ, Z);
  }
  if (s.crossSectionSum > 0) {
    s.meanExcitation = excitation / s.crossSectionSum;
    s.meanN = nSum / s.crossSectionSum;
    s.meanZ = zSum / s.crossSectionSum;
  }
  return s;
}

bool ReadCsevFile(const std::string& path, InitialSetStatistics& statistics) {
  statistics = {};
  const std::optional<std::string> text = ReadFileText(path, kCsevFileLimit);
  if (!text) return false;
  std::istringstream in(*text);
  statistics = ReadInitialSetStatistics(in, path);
  return true;
}

}  // namespace zefa
