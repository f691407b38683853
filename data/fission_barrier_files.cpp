/*
 * Turns three published barrier listings into rows of one shape and writes such rows as a text
 * table. The three readers share Rows, which splits the text with DataLines, drops lines too short
 * for the format and hands the rest to a small converter that knows the column order. Zero stands
 * for a barrier not given, both in the rows and in the written table.
 */
#include "data/fission_barrier_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/system/number_conversion.h"
#include "foundation/text_format.h"

namespace zefa::data {
namespace {

constexpr double kLargestBarrier = 1000;  // MeV

struct DataLine {
  std::size_t number;
  std::vector<std::string> tokens;
};

// The blank-separated fields of each data line (comment lines skipped).
std::vector<DataLine> DataLines(const std::string& text) {
  // The number counts blank and comment lines too, so a reported problem gives the line's place in
  // the source text.
  std::vector<DataLine> lines;
  std::istringstream in(text);
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string token; fields >> token;) tokens.push_back(token);
    if (!tokens.empty()) lines.push_back({number, std::move(tokens)});
  }
  return lines;
}

bool IsBarrier(double value) { return std::isfinite(value) && std::fabs(value) < kLargestBarrier; }

// A column past the line's end reads as 0, the mark of an absent barrier, so a converter can ask
// for optional columns.
double Field(const std::vector<std::string>& tokens, size_t i) {
  return i < tokens.size() ? TextToDouble(tokens[i]) : 0.0;
}

// Rows from the fields of the lines with at least minFields fields.
template <typename Convert>
std::vector<BarrierRow> Rows(const std::string& text, size_t minFields, SourceProblems* problems, Convert convert) {
  std::vector<BarrierRow> rows;
  for (const DataLine& line : DataLines(text)) {
    // Short lines and rows without a positive Z and A are dropped silently; a barrier out of range
    // is reported if the caller passed a list.
    if (line.tokens.size() < minFields) continue;
    const BarrierRow row = convert(line.tokens);
    if (row.Z <= 0 || row.A <= 0) continue;
    if (IsBarrier(row.inner) && IsBarrier(row.outer)) {
      rows.push_back(row);
    } else if (problems) {
      problems->push_back(Format("line %zu: barrier out of range", line.number));
    }
  }
  return rows;
}

}  // namespace

std::vector<BarrierRow> ReadEmpiricalBarriers(const std::string& text, SourceProblems* problems) {
  // Five fields reach the inner barrier at index 4; the outer one at index 9 may be missing and
  // then becomes 0.
  return Rows(text, 5, problems, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[1])), Field(t, 4), Field(t, 9)};
  });
}

std::vector<BarrierRow> ReadEtfsiBarriers(const std::string& text, SourceProblems* problems) {
  return Rows(text, 10, problems, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[1])), Field(t, 5), Field(t, 9)};
  });
}

std::vector<BarrierRow> ReadBskg3Barriers(const std::string& text, SourceProblems* problems) {
  // Twelve fields are needed because the second outer height is at index 11; outer heights of 5.2
  // and 6.1 give 6.1.
  return Rows(text, 12, problems, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[2])), Field(t, 3),
                      std::max(Field(t, 7), Field(t, 11))};
  });
}

std::string MakeBarrierTable(const std::vector<std::string>& comments, const std::vector<BarrierRow>& rows) {
  std::string text;
  for (const std::string& comment : comments) text += "# " + comment + "\n";
  text += "# Z A inner outer (MeV; 0 = no barrier given)\n";
  for (const BarrierRow& row : rows) text += Format("%d %d %.3f %.3f\n", row.Z, row.A, row.inner, row.outer);
  return text;
}

}  // namespace zefa::data
