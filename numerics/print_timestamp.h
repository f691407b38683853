#pragma once
// Writes the local date and time ("%d %B %Y %I:%M:%S %p") and a line end to
// the standard output stream.

namespace zefa {

void PrintTimestamp();

}  // namespace zefa
