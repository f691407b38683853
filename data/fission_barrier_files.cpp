#include "data/fission_barrier_files.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "foundation/number_conversion.h"

namespace zefa::data {
namespace {

// The blank-separated fields of each data line (comment lines skipped).
std::vector<std::vector<std::string>> DataLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string token; fields >> token;) tokens.push_back(token);
    if (!tokens.empty()) lines.push_back(std::move(tokens));
  }
  return lines;
}

double Field(const std::vector<std::string>& tokens, size_t i) {
  return i < tokens.size() ? TextToDouble(tokens[i]) : 0.0;
}

// Rows from the fields of the lines with at least minFields fields.
template <typename Convert>
std::vector<BarrierRow> Rows(const std::string& text, size_t minFields, Convert convert) {
  std::vector<BarrierRow> rows;
  for (const auto& tokens : DataLines(text)) {
    if (tokens.size() < minFields) continue;
    const BarrierRow row = convert(tokens);
    if (row.Z > 0 && row.A > 0) rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<BarrierRow> ReadEmpiricalBarriers(const std::string& text) {
  return Rows(text, 5, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[1])), Field(t, 4), Field(t, 9)};
  });
}

std::vector<BarrierRow> ReadEtfsiBarriers(const std::string& text) {
  return Rows(text, 10, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[1])), Field(t, 5), Field(t, 9)};
  });
}

std::vector<BarrierRow> ReadBskg3Barriers(const std::string& text) {
  return Rows(text, 12, [](const std::vector<std::string>& t) {
    return BarrierRow{static_cast<int>(TextToLong(t[0])), static_cast<int>(TextToLong(t[2])), Field(t, 3),
                      std::max(Field(t, 7), Field(t, 11))};
  });
}

std::string MakeBarrierTable(const std::vector<std::string>& comments, const std::vector<BarrierRow>& rows) {
  std::string text;
  for (const std::string& comment : comments) text += "# " + comment + "\n";
  text += "# Z A inner outer (MeV; 0 = no barrier given)\n";
  char line[64];
  for (const BarrierRow& row : rows) {
    std::snprintf(line, sizeof line, "%d %d %.3f %.3f\n", row.Z, row.A, row.inner, row.outer);
    text += line;
  }
  return text;
}

}  // namespace zefa::data
