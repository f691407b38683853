/*
 * Fetches one character before looping, so an empty line still counts as a line, unlike end of
 * file.
 */
#include "montecarlo/text_lines.h"

namespace zefa {

bool ReadTextLine(std::FILE* file, std::string& line, std::size_t limit) {
  line.clear();
  int c = std::fgetc(file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(file))
    if (line.size() < limit) line.push_back(static_cast<char>(c));
  return true;
}

}  // namespace zefa
