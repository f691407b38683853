#include "platform/ui/cell_numbers.h"

#include <cstdlib>

#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa::ui {

std::string TidyNumber(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

std::string TidyNumber(const char* format, int value) { return Format(format, value); }

double CellDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

int CellInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace zefa::ui
