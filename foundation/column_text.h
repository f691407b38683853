#pragma once
// Lines of fixed-column reports: a line of blanks into which each value is
// written at its column, as a C buffer written by sprintf whose terminators
// are turned back into blanks.

#include <string>
#include <string_view>

namespace zefa {

// Writes the text into the line from the column on, lengthening the line with
// blanks as needed; the column just after the text becomes a blank when the
// line reaches it, so what an earlier, longer value left there is cut off.
void WriteAt(std::string& line, int column, std::string_view text);

}  // namespace zefa
