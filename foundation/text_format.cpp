/*
 * Measures the printed length first, then prints into a string of that size.
 */
#include "foundation/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace zefa {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring uses up its argument list, so printing needs a second one.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  // A negative length means a formatting error and gives an empty text.
  if (length > 0) {
    text.resize(static_cast<size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

}  // namespace zefa
