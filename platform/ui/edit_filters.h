#pragma once
// Validators of the dialogs' edits. A character filter is written as the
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

// Whole numbers lo..hi. While typing, a number that may still grow into the
// range is Intermediate ("1" on the way to "10"); one that never can (104 for
// 1..103) is refused. IsValid says whether the text is a number in the range.
class RangeValidator : public QValidator {
  Q_OBJECT
 public:
  RangeValidator(long lo, long hi, QObject* parent = nullptr);
  State validate(QString& text, int& pos) const override;
  bool IsValid(const QString& text) const;
  // What the user is told when the text is out of the range.
  std::string RangeMessage() const;

 private:
  long lo_;
  long hi_;
};

}  // namespace zefa::ui
