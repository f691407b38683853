#pragma once
// The list of isomers of the installation ("bin/isomers.txt" under the program
// directory): one nucleus text per line ("132Sn,1,2"), followed by two
// optional integers after commas.

#include <array>
#include <optional>
#include <string>

namespace zefa {

inline constexpr int kIsomerListSize = 500;

struct IsomerListEntry {
  int code = 0;  // Z x 1000 + N
  int value1 = 0;
  int value2 = 0;
};

inline std::array<IsomerListEntry, kIsomerListSize> gIsomerList{};
inline int gIsomerCount = 0;

// Empties the list and reads the file; stops at its end or when the list is
// full. A missing file leaves the list empty. A line that names no nucleus
// gives no entry: those but blank ones, and a last line without its line end,
// are named (SayTableLineNotes). Read again where every command begins when
// the file changed (FollowTableFiles).
void ReadIsomerList();
// The entry of one line (at most 100 characters are read); none when the line names no nucleus.
std::optional<IsomerListEntry> ParseIsomerLine(std::string line);

}  // namespace zefa
