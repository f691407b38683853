/*
 * Walks a key line's value from left to right: rest_ is a view that shrinks as each piece is
 * taken, and place_ counts the numbers passed. A number is measured, converted and checked against
 * the range of its place, then offered to the rules for earlier versions if it lies outside. The
 * first failure stays in fault_ and later reads yield 0 or empty text, so a caller can read a
 * whole value and ask Fault once after End. The value and units are held as views, so their text
 * must outlive the reader.
 */
#include "documents/value_reader.h"

#include <cstdlib>
#include <utility>

#include "documents/document_key.h"
#include "foundation/document_range.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
bool IsNumberDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipValueBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  return text;
}

// The length of the number the text starts with: sign, digits, for a real
// number a point and an exponent; 0 when it starts with none.
std::size_t ValueNumberLength(std::string_view text, bool whole) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t start = i;
  while (i < text.size() && IsNumberDigit(text[i])) ++i;
  std::size_t digits = i - start;
  if (!whole && i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t fraction = i;
    while (i < text.size() && IsNumberDigit(text[i])) ++i;
    digits += i - fraction;
  }
  // A point alone is no number, but "5." and ".5" both pass because digits on either side count.
  if (digits == 0) return 0;
  if (!whole && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponent = e;
    while (e < text.size() && IsNumberDigit(text[e])) ++e;
    // An exponent counts only with digits: "2e" measures 1, and Number then refuses it for the "e"
    // that follows.
    if (e > exponent) i = e;
  }
  return i;
}

}  // namespace

// A place beyond the listed ranges falls back to the general document range instead of being
// refused here.
QuantityRange PlaceRange(const std::vector<QuantityRange>& ranges, std::size_t place) {
  return DocumentRange(place < ranges.size() ? ranges[place] : kDocumentNumberRange);
}

ValueReader::ValueReader(std::string_view value, std::vector<QuantityRange> ranges, std::string_view units)
    : value_(SkipValueBlanks(value)), rest_(value_), ranges_(std::move(ranges)), units_(TrimRight(units)) {}

// With no ranges listed, a fault of such a reader never carries a place number.
ValueReader ValueReader::Computed(std::string_view value) {
  ValueReader reader(value, {});
  reader.computed_ = true;
  return reader;
}

QuantityRange ValueReader::Range(std::size_t place) const {
  return computed_ ? kComputedValueRange : PlaceRange(ranges_, place);
}

void ValueReader::Fail(std::size_t place) {
  if (fault_) return;
  const QuantityRange range = Range(place);
  fault_ = KeyNumberFault{ranges_.size() > 1 ? Format("number %zu", place + 1) : std::string(),
                          (range.whole ? "a whole number " : "") + range.Describe(), numberAt_};
}

void ValueReader::Refuse(std::string what, std::string range) {
  if (!fault_) fault_ = KeyNumberFault{std::move(what), std::move(range)};
}

bool ValueReader::Separator(char separator) {
  // Nothing precedes the first number; the constructor has already dropped leading blanks.
  if (place_ == 0) return true;
  if (separator == ',') {
    rest_ = SkipValueBlanks(rest_);
    if (rest_.empty() || rest_.front() != ',') return false;
    rest_ = SkipValueBlanks(rest_.substr(1));
    return true;
  }
  if (rest_.empty() || !IsBlankChar(rest_.front())) return false;
  rest_ = SkipValueBlanks(rest_);
  return true;
}

double ValueReader::Number(char separator) {
  const std::size_t place = place_;
  if (fault_) {
    ++place_;
    return 0;
  }
  const QuantityRange range = Range(place);
  // Set before the separator is consumed, so a missing separator is reported where it was
  // expected; set again below to point at the number itself.
  numberAt_ = Offset();
  if (!Separator(separator)) {
    Fail(place);
    return 0;
  }
  numberAt_ = Offset();
  ++place_;
  const std::size_t length = ValueNumberLength(rest_, range.whole);
  // The number ends at a separator, a blank or the end of the value.
  if (length == 0 || (length < rest_.size() && rest_[length] != ',' && !IsBlankChar(rest_[length]))) {
    Fail(place);
    return 0;
  }
  // strtod needs a terminated string, and the copy keeps it from reading past the measured length.
  const std::string token(rest_.substr(0, length));
  rest_.remove_prefix(length);
  const double value = std::strtod(token.c_str(), nullptr);
  if (!range.Contains(value)) {
    if (const std::optional<double> taken = TakenForEarlier(place, value, range)) return *taken;
    Fail(place);
    return 0;
  }
  return value;
}

std::optional<double> ValueReader::TakenForEarlier(std::size_t place, double value, const QuantityRange& range) {
  for (const EarlierNumber& rule : earlier_) {
    if (rule.place != place || !rule.held.Contains(value)) continue;
    const std::string why = rule.earlier.empty()
                                ? "past its range (" + std::string(range.whole ? "a whole number " : "") + range.Describe() + ")"
                                : "which earlier versions took as " + rule.earlier;
    // The value is already known to be out of range, so one equal to range.lo means an excluded
    // bound and counts as below.
    return TakeInStead(place, value, value <= range.lo ? rule.below : rule.above, why);
  }
  return std::nullopt;
}

double ValueReader::TakeInStead(std::size_t place, double held, double taken, const std::string& why) {
  const std::string which = ranges_.size() > 1 ? Format(" as its number %zu", place + 1) : std::string();
  NoteTaken(Format("holds %s%s, %s: %s was taken.", NoteNumberText(held).c_str(), which.c_str(), why.c_str(),
                   NoteNumberText(taken).c_str()));
  return taken;
}

std::string_view ValueReader::Text() {
  if (fault_) return {};
  if (!Separator(',')) {
    // Text does not advance place_, so the fault names the last number read.
    Fail(place_ == 0 ? 0 : place_ - 1);
    return {};
  }
  const std::string_view text = rest_.substr(0, rest_.find(','));
  rest_.remove_prefix(text.size());
  return TrimRight(text);
}

std::string_view ValueReader::Rest() {
  const std::string_view text = SkipValueBlanks(rest_);
  rest_ = {};
  return TrimRight(text);
}

void ValueReader::End() {
  if (fault_) return;
  std::string_view rest = SkipValueBlanks(rest_);
  if (!units_.empty() && rest.starts_with(units_)) rest = SkipValueBlanks(rest.substr(units_.size()));
  // With three numbers expected, "1 2 3 7" leaves "7" and is refused as number 3.
  if (!rest.empty()) Fail(place_ == 0 ? 0 : place_ - 1);
}

}  // namespace zefa
