/*
 * Reads typed numbers strictly and words the refusal. ReadNumber decides whether the whole text is
 * one finite decimal number, and CheckedNumber then applies the field's range.
 */
#include "platform/ui/checked_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zefa::ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // strtod would also read "inf", "nan" and hexadecimal numbers: only decimal digits pass.
  for (char c : text) {
    const bool numeric = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    if (!numeric) return std::nullopt;
  }
  // strtod needs a terminated string, which a string_view does not guarantee.
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno on a range error but never resets it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // The end test refuses text such as "1-2", which passes the character check but stops strtod at
  // the minus sign. ERANGE refuses "1e999".
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> CheckedNumber(const NumberField& field, std::string_view text) {
  const std::optional<double> value = ReadNumber(text);
  if (!value || !field.range.Contains(*value)) return std::nullopt;
  return value;
}

std::string RefusalMessage(const NumberField& field, std::string_view text) {
  const std::string typed = text.empty() ? "nothing was typed" : "\"" + std::string(text) + "\" was typed";
  const std::string range = field.range.Describe();
  return field.name + (field.range.whole ? " must be a whole number" : " must be a number") + (range.empty() ? "" : " " + range) + "; " + typed + ".";
}

}  // namespace zefa::ui
