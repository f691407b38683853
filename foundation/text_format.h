#pragma once
// printf-style formatting into a std::string: the program's printed numbers keep
// their C formats ("%.4g", "%2d", ...), without fixed buffers.

#include <string>

namespace zefa {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zefa
