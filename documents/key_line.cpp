/*
 * Lays out a key line by padding with blanks up to fixed columns; an overlong key or value pushes
 * the rest to the right instead of being cut.
 */
#include "documents/key_line.h"

#include <algorithm>

#include "foundation/number_text.h"

namespace zefa {

namespace {

// Writes the text into the line from the column, growing the line with blanks.
void Put(std::string &line, std::size_t column, std::string_view text) {
  // Grown first, because replace throws when the column lies beyond the end.
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(column, text.size(), text);
}

}  // namespace

std::string FormatKeyLine(std::string_view key, std::string_view value, std::string_view units,
                          std::string_view comment) {
  constexpr std::size_t kKeyEnd = 24;  // column after the key's last character
  // "Energy" gets 18 blanks; a key of 24 characters or more gets none.
  std::string line(kKeyEnd - std::min(key.size(), kKeyEnd), ' ');
  line.append(key);
  line.append(" = ");
  line.append(value);
  if (units.empty() && comment.empty()) return line;
  if (!units.empty()) {
    Put(line, std::max(kKeyLineUnitsColumn, line.size() + 1), units);
    if (comment.empty()) {
      if (line.size() < kKeyLineCommentColumn) line.resize(kKeyLineCommentColumn, ' ');
      return line;
    }
  }
  // After 70 characters the comment starts at column 71, keeping one blank.
  line.resize(std::max(kKeyLineCommentColumn, line.size() + 1), ' ');
  line.append("; ");
  line.append(comment);
  return line;
}

std::string TidyNumberWithBlanks(std::string printed) {
  TrimNumberText(printed, ' ');
  return printed;
}

}  // namespace zefa
