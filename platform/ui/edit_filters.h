#pragma once
// The character filter of the dialogs' edits. A filter is written as the
// dialogs write it: "0-9.eE+ -" is the digits, '.', 'e', 'E', '+', ' ' and '-'.
// "a-b" with a <= b is the range a..b; any other character stands for itself,
// so a '-' first, last or between a descending pair ("+- ") is literal.

#include <QValidator>
#include <bitset>
#include <string>
#include <string_view>

namespace zefa::ui {

class CharacterClass {
 public:
  explicit CharacterClass(std::string_view filter);
  bool Contains(QChar c) const { return c.unicode() < chars_.size() && chars_[c.unicode()]; }
  bool ContainsAll(const QString& text) const;

 private:
  std::bitset<256> chars_;
};

// Refuses any text holding a character outside the filter.
class FilterValidator : public QValidator {
  Q_OBJECT
 public:
  explicit FilterValidator(std::string_view filter, QObject* parent = nullptr);
  State validate(QString& text, int& pos) const override;

 private:
  CharacterClass chars_;
};

}  // namespace zefa::ui
