#pragma once
// The number of intervals a distribution gets when it is created with N < 0:
// 64 at start-up, afterwards taken from the options file.

#include <cstdint>

namespace zefa {

inline int32_t gDefaultBinCount = 64;

}  // namespace zefa
