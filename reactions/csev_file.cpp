/*
 * Reduces a list of initial nuclei to a count, extremes and means weighted by cross section.
 * ReadCsevFile loads the text within a size limit and passes it on as a stream. A line that fails
 * to parse is skipped without ending the read, and only the first such fault is kept.
 */
#include "reactions/csev_file.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

#include "foundation/line_fault.h"

namespace zefa {

namespace {

constexpr std::size_t kLineLength = 1000;

}  // namespace

InitialSetStatistics ReadInitialSetStatistics(std::istream& in, const std::string& name) {
  InitialSetStatistics s;
  double excitation = 0, nSum = 0, zSum = 0;
  std::string text;
  // Comments and skipped lines advance the number too, so a fault names the line as counted in the
  // file.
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
    // The middle of the excitation range, weighted: 2 mb at 10 to 20 MeV adds 30, which divided by
    // 2 mb gives back 15 MeV.
    excitation += cs * (line.exLow + line.exHigh) / 2;
    nSum += cs * N;
    zSum += cs * Z;
    s.largestN = std::max(s.largestN, N);
    s.largestZ = std::max(s.largestZ, Z);
    s.smallestN = std::min(s.smallestN, N);
    s.smallestZ = std::min(s.smallestZ, Z);
  }
  // Without a positive sum the means stay 0, while the count and extremes still stand.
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
