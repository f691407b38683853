/*
 * Reads and writes the implant list as text. Reading goes from file to lines to columns, and a
 * line that does not parse is dropped without a message, so only an unreadable file or a bad total
 * is reported. Writing starts with a ";" heading, which the parser skips as a comment, and
 * refreshes the global row count and total rate.
 */
#include "tools/nucleardata/implant_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/line_fault.h"
#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {

namespace {

// The next column of the line from pos on (separators blank, comma, tab).
std::string NextImplantColumn(std::string_view line, std::size_t& pos) {
  // Runs of separators count as one, so an empty column cannot be expressed; "\r" is included so
  // that Windows line ends do not stick to the last column.
  constexpr std::string_view kSeparators = " ,\t\r";
  const std::size_t start = line.find_first_not_of(kSeparators, pos);
  if (start == std::string_view::npos) {
    // Leaving pos at the end makes every later call on this line return an empty column too.
    pos = line.size();
    return {};
  }
  const std::size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
  pos = end;
  return std::string(line.substr(start, end - start));
}

// The leading integer of a column; none when it has no digits.
std::optional<long> LeadingInteger(const std::string& column) {
  char* end = nullptr;
  const long value = std::strtol(column.c_str(), &end, 10);
  // strtol stops at the first non-digit, so "50Sn" reads as 50; only a column without a leading
  // number is refused.
  if (end == column.c_str()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ImplantRow> ParseImplantRow(std::string_view line) {
  if (line.empty() || line[0] == '!' || line[0] == ';') return std::nullopt;
  std::size_t pos = 0;
  // The three columns must be taken in this order because each call advances pos. "50 82 1.5e3
  // note" gives Z 50, N 82 and rate 1500.
  const auto Z = LeadingInteger(NextImplantColumn(line, pos));
  const auto N = LeadingInteger(NextImplantColumn(line, pos));
  const std::string rateText = NextImplantColumn(line, pos);
  // The empty optionals are tested before they are dereferenced, and the range check makes the
  // later casts to int lossless.
  if (!Z || !N || *Z < 1 || *Z > 200 || *N < 0 || *N > 200 || rateText.empty()) return std::nullopt;
  char* end = nullptr;
  const double rate = std::strtod(rateText.c_str(), &end);
  if (end == rateText.c_str() || !IsPositiveFinite(rate)) return std::nullopt;
  return ImplantRow{static_cast<int>(*Z), static_cast<int>(*N), rate};
}

std::vector<ImplantRow> ParseImplantList(std::string_view text) {
  std::vector<ImplantRow> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (const auto row = ParseImplantRow(text.substr(0, end))) rows.push_back(*row);
    // The last line may lack a newline. Without this break, end + 1 would wrap to 0, nothing would
    // be removed and the loop would never finish.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return rows;
}

std::optional<std::vector<ImplantRow>> ReadImplantRows(const std::string& path) {
  const auto text = ReadFileText(path, kIsotopeListFileLimit);
  if (!text) return std::nullopt;
  return ParseImplantList(*text);
}

int ReadImplantList(const std::string& path) {
  const auto rows = ReadImplantRows(path);
  if (!rows) {
    User().MessageBox(path, "File open error!", mb::kOk | mb::kIconError);
    return -1;
  }
  double total = 0;
  for (const ImplantRow& row : *rows) total += row.rate;
  // Finite rates can still add up to infinity, which is refused; an empty list totals 0 and is
  // accepted. Both failures return before the global total is changed.
  if (!IsPositiveFinite(total) && !rows->empty()) {
    User().MessageBox(path + ": the total rate is out of range.", "File open error!", mb::kOk | mb::kIconError);
    return -1;
  }
  gImplantListTotalRate = total;
  return static_cast<int>(rows->size());
}

std::string ImplantListPath() {
  std::string path = gPaths[kRadiationFilePath];
  if (!path.empty()) MakeAbsolutePath(path, gFilesFolder);
  return path;
}

std::string ImplantListText(const Radiation& model, std::span<const double> rates) {
  std::string text = "; Z\tN\tRate\n";
  gImplantListRows = 0;
  gImplantListTotalRate = 0;
  char line[64];
  for (int i = 0; i < model.Count() && i < static_cast<int>(rates.size()); ++i) {
    // Written as a negation so that a NaN rate is skipped along with zero and negative ones.
    if (!(rates[i] > 0)) continue;
    const int code = model.CodeAt(i);
    std::snprintf(line, sizeof line, "%d\t%d\t%.4e\n", NuclideCodeZ(code), NuclideCodeN(code), rates[i]);
    text += line;
    ++gImplantListRows;
    // The total adds the full rates, while the text keeps four decimals, so reading the list back
    // can give a slightly different sum.
    gImplantListTotalRate += rates[i];
  }
  return text;
}

}  // namespace zefa
