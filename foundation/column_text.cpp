/*
 * Overwrites part of a line in place, counting a negative column as 0; a longer line keeps its
 * tail.
 */
#include "foundation/column_text.h"

namespace zefa {

void WriteAt(std::string& line, int column, std::string_view text) {
  const std::size_t start = column < 0 ? 0 : static_cast<std::size_t>(column);
  const std::size_t end = start + text.size();
  if (line.size() < end) line.resize(end, ' ');
  line.replace(start, text.size(), text);
  if (end < line.size()) line[end] = ' ';
}

}  // namespace zefa
