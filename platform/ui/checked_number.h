#pragma once
// Numbers typed into the dialogs' checked edits. The edit takes any text while
// the user types; the text is checked when the user leaves the field or acts on
// it. A number is what C reads as one, whole text with blanks around it: signs
// and scientific notation included ("-5", "1e9", "+2.5E-3").

#include <optional>
#include <string>
#include <string_view>

#include "foundation/quantity_ranges.h"

namespace zefa::ui {

// A checked edit: what the user is told the field is and the range it takes.
struct NumberField {
  std::string name;
  QuantityRange range;
};

// The number the whole text holds; none for an empty text, letters, or two numbers.
std::optional<double> ReadNumber(std::string_view text);

// The number when the text holds one of the field's range.
std::optional<double> CheckedNumber(const NumberField& field, std::string_view text);

// Why the text is refused: the field, its range and what was typed.
std::string RefusalMessage(const NumberField& field, std::string_view text);

}  // namespace zefa::ui
