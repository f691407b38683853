#pragma once
// Z-N list files: one nucleus a line as Z and N, optionally followed by a
// value; "!" or ";" at the start of a line makes it a comment, and anything
// after the third item is ignored. Lines are read in pieces of at most 99
// characters (a longer line continues as a further line).

#include <string>

namespace zefa {

// The default extension of Z-N list files.
inline constexpr const char* kZnListExtension = "ZN";

// Reads the accepted lines (1 <= Z <= 200, 0 <= N <= 200) of the list. The
// i-th accepted line goes to codes[i] as Z * 1000 + N and its value to
// values[i] (0 when the line ends after N, -777 when only separators follow),
// but only while i < capacity and codes[i] holds -777; an entry holding
// anything else is left alone with its value. Either array may be null.
// Returns the number of accepted lines, also those beyond the capacity; -2
// without a path; -1 when the file cannot be read ("File open error!" told
// with the path).
int ReadTwoColumnFile(const std::string& path, int* codes = nullptr, double* values = nullptr, int capacity = 0);

}  // namespace zefa
