/*
 * Splits texts at CR, LF or CR LF and tests lines for control characters; TextLines returns views
 * into the caller's text, which must outlive them.
 */
#include "foundation/text_lines.h"

#include <algorithm>

namespace zefa {

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\r\n"))); }

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // Without a further line end this is text.size(), which compare still accepts; start then
    // passes the end and the loop stops.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

bool IsTextLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(),
                      [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; });
}

}  // namespace zefa
