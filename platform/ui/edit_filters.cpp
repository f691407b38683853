/*
 * Turns a filter string into a 256-bit set of allowed characters once, then checks the whole text
 * of an edit against that set.
 */
#include "platform/ui/edit_filters.h"

#include <algorithm>

namespace zefa::ui {

CharacterClass::CharacterClass(std::string_view filter) {
  for (std::size_t i = 0; i < filter.size(); ++i) {
    const auto first = static_cast<unsigned char>(filter[i]);
    if (i + 2 < filter.size() && filter[i + 1] == '-' && first <= static_cast<unsigned char>(filter[i + 2])) {
      const auto last = static_cast<unsigned char>(filter[i + 2]);
      // The wider counter can pass 255; an unsigned char would wrap to 0 and loop for ever.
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
  // Empty text is Acceptable too, since all_of holds for no characters.
  return chars_.ContainsAll(text) ? Acceptable : Invalid;
}

}  // namespace zefa::ui
