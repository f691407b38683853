/*
 * Loads the whole list, cuts it into pieces and turns each into a code and a value or skips it.
 * The running count of accepted pieces is also the index of the caller's slot, so a full or taken
 * slot never shifts later lines.
 */
#include "tools/reactioncalc/two_column_file.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "foundation/number_text.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"

namespace zefa {
namespace {

// The longest piece of a line read at once.
constexpr std::size_t kZnPieceLength = 99;
// Marks both a number not read and a free slot of the caller. It lies outside the ranges of Z and
// N, so a line without N is rejected by the range check.
constexpr int kZnAbsent = -777;

struct ZnLine {
  int code;
  double value;
};

// One piece of a line as an accepted Z-N pair, or nothing.
std::optional<ZnLine> ParseZnPiece(const std::string& piece) {
  if (piece.empty() || piece[0] == '!' || piece[0] == ';') return std::nullopt;
  int Z = kZnAbsent, N = kZnAbsent;
  const char* position = ReadIntToken(Z, piece.c_str());
  if (position == nullptr) return std::nullopt;
  position = ReadIntToken(N, position);
  double value = 0;
  if (position != nullptr) ReadDoubleToken(value, position);
  if (Z < 1 || Z > 200 || N < 0 || N > 200) return std::nullopt;
  return ZnLine{Z * 1000 + N, value};
}

}  // namespace

int ReadTwoColumnFile(const std::string& path, int* codes, double* values, int capacity) {
  if (path.empty()) return -2;
  const std::optional<std::string> text = ReadFileText(path, kIsotopeListFileLimit);
  if (!text) {
    User().MessageBox(path, "File open error!", mb::kOk | mb::kIconError);
    return -1;
  }
  int count = 0;
  std::string_view rest = *text;
  while (!rest.empty()) {
    // A piece ends after its line feed or after kZnPieceLength characters.
    std::size_t length = std::min(rest.find('\n'), kZnPieceLength - 1) + 1;
    // Without a line feed the length comes out as 99, so the last piece is cut to what is left.
    length = std::min(length, rest.size());
    const std::optional<ZnLine> line = ParseZnPiece(std::string(rest.substr(0, length)));
    rest.remove_prefix(length);
    if (!line) continue;
    if (codes != nullptr && count < capacity && codes[count] == kZnAbsent) {
      codes[count] = line->code;
      if (values != nullptr) values[count] = line->value;
    }
    ++count;
  }
  return count;
}

}  // namespace zefa
