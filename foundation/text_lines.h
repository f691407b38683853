#pragma once
// Lines of a text: as any system ends them, and the test that a line is text
// rather than the bytes of a binary file.

#include <string>
#include <string_view>
#include <vector>

namespace zefa {

// The text up to its first line end (CR or LF).
std::string FirstLine(std::string_view text);

// The lines of the text without their ends: CR LF, LF and CR alone each end a
// line; a line end at the end of the text starts no further line.
std::vector<std::string_view> TextLines(std::string_view text);

// The line holds no control character but tabs (a binary file's bytes do).
bool IsTextLine(std::string_view line);

}  // namespace zefa
