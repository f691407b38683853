#pragma once
// Switch of the debug output (0 at start-up), set from the preferences and
// switched off again by some calculations; per thread, so workers of a
// parallel run write none.

namespace zefa {

inline thread_local constinit unsigned char gDebugOutput = 0;

}  // namespace zefa
