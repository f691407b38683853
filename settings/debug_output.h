#pragma once
// Program-wide switch of the debug output (0 at start-up), set from the
// preferences and switched off again by some calculations.

namespace zefa {

inline unsigned char gDebugOutput = 0;

}  // namespace zefa
