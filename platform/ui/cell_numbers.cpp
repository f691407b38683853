/*
 * Formats numbers for dialog cells and reads them back leniently, so text that is no number still
 * yields a value.
 */
#include "platform/ui/cell_numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/ui/checked_number.h"

namespace zefa::ui {

std::string TidyNumber(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

std::string TidyNumber(const char* format, int value) { return Format(format, value); }

double CellDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

int CellInt(const std::string& text) {
  // A whole number typed in scientific notation ("1e3") reads as the number it is.
  const std::optional<double> number = ReadNumber(text);
  // The range test comes before the cast, because converting a double that does not fit an int is
  // undefined.
  if (number && *number == std::floor(*number) && std::abs(*number) <= std::numeric_limits<int>::max())
    return static_cast<int>(*number);
  // Everything else is read up to the first character that is not a digit: "3.7" gives 3 and
  // "12abc" gives 12.
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace zefa::ui
