#pragma once
// Line reading for the Monte Carlo's text input files.

#include <cstdio>
#include <string>

namespace zefa {

// The next line without its LF (a CR before it stays and ends the line for
// the token readers); at most `limit` characters are kept, the rest of a
// longer line is passed over. False at the end of the file.
bool ReadTextLine(std::FILE* file, std::string& line, std::size_t limit);

// A line whose first character is '!' or ';'.
inline bool IsCommentLine(const std::string& line) {
  return !line.empty() && (line[0] == '!' || line[0] == ';');
}

}  // namespace zefa
