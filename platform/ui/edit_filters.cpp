#include "platform/ui/edit_filters.h"

#include <algorithm>

namespace zefa::ui {

CharacterClass::CharacterClass(std::string_view filter) {
  for (std::size_t i = 0; i < filter.size(); ++i) {
    const auto first = static_cast<unsigned char>(filter[i]);
    if (i + 2 < filter.size() && filter[i + 1] == '-' && first <= static_cast<unsigned char>(filter[i + 2])) {
      const auto last = static_cast<unsigned char>(filter[i + 2]);
      for (unsigned c = first; c <= last; ++c) chars_.set(c);
      i += 2;
    } else {
      chars_.set(first);
    }
  }
}

bool CharacterClass::ContainsAll(const QString& text) const {
  return std::all_of(text.begin(), text.end(), [this](QChar c) { return Contains(c); });
}

FilterValidator::FilterValidator(std::string_view filter, QObject* parent)
    : QValidator(parent), chars_(filter) {}

QValidator::State FilterValidator::validate(QString& text, int&) const {
  return chars_.ContainsAll(text) ? Acceptable : Invalid;
}

RangeValidator::RangeValidator(long lo, long hi, QObject* parent) : QValidator(parent), lo_(lo), hi_(hi) {}

QValidator::State RangeValidator::validate(QString& text, int&) const {
  const bool negative = text.startsWith('-');
  const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
  if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; })) {
    return Invalid;
  }
  if (negative && lo_ >= 0) return Invalid;
  if (digits.isEmpty()) return Intermediate;
  bool ok = false;
  const long value = text.toLong(&ok);
  if (!ok) return Invalid;  // beyond the range of long
  if (value >= lo_ && value <= hi_) return Acceptable;
  // More digits only move the number away from zero.
  const bool beyond = negative ? value < lo_ : value > hi_;
  return beyond ? Invalid : Intermediate;
}

bool RangeValidator::IsValid(const QString& text) const {
  QString copy = text;
  int pos = 0;
  return validate(copy, pos) == Acceptable;
}

std::string RangeValidator::RangeMessage() const {
  return "Please enter a whole number from " + std::to_string(lo_) + " to " + std::to_string(hi_) + ".";
}

}  // namespace zefa::ui
