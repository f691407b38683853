/*
 * Converts text views to numbers through the C library by way of terminated copies; text that does
 * not start with a number gives 0.
 */
#include "foundation/number_conversion.h"

#include <locale.h>

#include <cstdlib>
#include <string>

namespace zefa {

long TextToLong(std::string_view text) {
  const std::string copy(text);  // strtol needs a terminated text
  return std::strtol(copy.c_str(), nullptr, 10);
}

double TextToDouble(std::string_view text) {
  // Made once and kept, so that the decimal point stays '.' whatever locale the process has set.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, cLocale);
}

}  // namespace zefa
