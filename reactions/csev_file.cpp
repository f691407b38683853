#include "reactions/csev_file.h"

#include <algorithm>
#include <array>
#include <cfloat>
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

// The columns of a line; a missing or non-numeric one is empty.
std::array<std::optional<double>, kColumns> Columns(const std::string& line) {
  std::array<std::optional<double>, kColumns> columns;
  std::size_t at = 0;
  for (int c = 0; c < kColumns; ++c) {
    at = line.find_first_not_of(" \t,\r", at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t,\r", at), line.size());
    const std::string field = line.substr(at, end - at);
    char* stop = nullptr;
    const double value = std::strtod(field.c_str(), &stop);
    if (stop != field.c_str() && *stop == '\0') columns[c] = value;
    at = end;
  }
  return columns;
}

// The first of the counted columns that is missing or out of range; kColumns
// when the line counts.
int FirstBadCsevColumn(const std::array<std::optional<double>, kColumns>& c) {
  const auto within = [](const std::optional<double>& value, double low, double high) {
    return value && *value >= low && *value <= high;
  };
  if (!within(c[kZ], 1, kChartMaxZ + 0.999)) return kZ;
  if (!within(c[kN], 0, kChartMaxN + 0.999)) return kN;
  if (!within(c[kCS], 0, DBL_MAX)) return kCS;
  if (!within(c[kExLow], 0, DBL_MAX)) return kExLow;
  if (!within(c[kExHigh], *c[kExLow], DBL_MAX)) return kExHigh;
  return kColumns;
}

}  // namespace

InitialSetStatistics ReadInitialSetStatistics(std::istream& in, const std::string& name) {
  static const char* const kColumnNames[] = {"Z", "N", "cross section", "", "", "lower excitation energy",
                                             "upper excitation energy"};
  InitialSetStatistics s;
  double excitation = 0, nSum = 0, zSum = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.size() > kLineLength) line.resize(kLineLength);
    if (!line.empty() && line[0] == '!') continue;
    const auto c = Columns(line);
    if (const int bad = FirstBadCsevColumn(c); bad < kColumns) {
      if (s.fault.empty() && line.find_first_not_of(" \t,\r") != std::string::npos)
        s.fault = LineFaultText(name, number, kColumnNames[bad]);
      continue;
    }
    const int Z = static_cast<int>(*c[kZ]);
    const int N = static_cast<int>(*c[kN]);
    const double cs = *c[kCS];
    ++s.count;
    s.crossSectionSum += cs;
    excitation += cs * (*c[kExLow] + *c[kExHigh]) / 2;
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
