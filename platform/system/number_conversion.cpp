/*
 * Converts text to numbers with the C library and narrows doubles to int.
 */
#include "platform/system/number_conversion.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zefa {

long TextToLong(std::string_view text) {
  const std::string copy(text);  // strtol needs a terminated text
  return std::strtol(copy.c_str(), nullptr, 10);
}

int ClampToInt(double value) {
  // NaN would fail both comparisons below and reach the cast, which is undefined for it as for
  // values out of range.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

double TextToDouble(std::string_view text) {
  // Made on the first call and kept for all later ones.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, cLocale);
}

}  // namespace zefa
