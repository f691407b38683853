#pragma once
// The key line of experiment and configuration files, in fixed columns
// (counted from 0): the key right-aligned to end at column 23, "=" at
// column 25, the value from column 27, the units from column 48 and
// "; comment" from column 65.

#include <string>
#include <string_view>

namespace zefa {

inline constexpr std::size_t kKeyLineValueColumn = 27;
inline constexpr std::size_t kKeyLineUnitsColumn = 48;
inline constexpr std::size_t kKeyLineCommentColumn = 65;

// Without units and comment the line ends after the value. Units start at
// column 48, or one blank after a longer value, which they never overwrite;
// with units but no comment the line is at least 65 characters long; a
// comment ends it.
std::string FormatKeyLine(std::string_view key, std::string_view value, std::string_view units = {},
                          std::string_view comment = {});

// A printed number tidied for a key line: trailing zeros of the mantissa and a
// bare decimal point become blanks, a two-digit exponent loses its leading 0
// ("1.500000" -> "1.5     ", "2.5e-05" -> "2.5e-5").
std::string TidyNumberWithBlanks(std::string printed);

}  // namespace zefa
