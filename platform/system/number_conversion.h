#pragma once
// Number conversion of text as the C library's atol and atof do it (leading
// blanks, an optional sign, the longest number that follows, 0 when none),
// but always with the "C" decimal point, whatever locale the GUI has set.

#include <string_view>

namespace zefa {

long TextToLong(std::string_view text);
double TextToDouble(std::string_view text);

// The value truncated to an int, clamped to the int range; 0 for NaN.
int ClampToInt(double value);

}  // namespace zefa
