#pragma once
// The isotope list file: the nuclei a Monte Carlo run follows under the
// source "List of isotopes", one per line with its reaction and charge
// states. A data line holds Z, N, the reaction as "R<mechanism>" and one
// charge state per charge-state stage of the line, separated by blanks,
// commas or tabs; text after the last needed token is ignored. Lines starting
// with '!' or ';' are comments. Accepted: 1 <= Z <= 200, 0 <= N <= 500,
// reactions 0..11, 1 <= q <= Z. The list itself is the working list
// gAuxResults. The chosen file is followed where every command begins
// (FollowTableFiles): when its contents changed on disk the list is read
// from it again.

#include <string>
#include <vector>

namespace zefa {

inline constexpr int kIsotopeListLimit = 30000;

struct IsotopeListReport {
  int code = 1;  // 1 read, -1 the file cannot be opened
  // The lines of the report window "Information of MC isotope list reading".
  std::vector<std::string> lines;
};

// Replaces the working list by the file's nuclei (the first 30000). Bad lines
// are skipped; a line with too few or impossible charge states is kept with
// the nucleus fully stripped from that stage on and counted as trouble. Tells
// the user when the file cannot be opened, when a line was trouble and when a
// reaction lacked its 'R'.
IsotopeListReport ReadIsotopeList(const std::string& path);

// Writes the registry's entries (the first 30000; the user is told when there
// are more) as an isotope list. -1, with a message, when the file cannot be
// created; else the number of entries written.
int WriteIsotopeList(const std::string& path);

}  // namespace zefa
