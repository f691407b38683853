#pragma once
// Which option groups changed since the options file was last read or
// written incrementally: bit n of a mask set means group n changed. Settings
// dialogs mark their group after OK; the options file writes the marked groups.

#include <cstdint>

namespace zefa {

inline std::uint32_t gChangedOptionGroups = 0;
inline std::uint32_t gChangedOptionGroups2 = 0;

// Sets bit (group mod 32) of gChangedOptionGroups and returns that bit.
unsigned MarkOptionGroupChanged(unsigned group);
// Sets bit (group mod 32) of gChangedOptionGroups2.
void MarkOptionGroupChanged2(unsigned group);

}  // namespace zefa
