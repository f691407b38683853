/*
 * Compares two names character by character without regard to letter case; names of different
 * length are unequal.
 */
#include "platform/system/text_case.h"

#include <algorithm>
#include <cctype>

namespace zefa {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The parameters are unsigned because std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace zefa
