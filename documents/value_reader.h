#pragma once
// The one reader of the numbers of a key line's value: each number is read in
// its place, against the range the key gives for that place, and the reader
// keeps the first fault (a number missing, not a number, a fraction or an
// exponent in a whole number, followed by text, out of its range) for the
// refusal that names line, key, place and range.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/quantity_ranges.h"

namespace zefa {

// A number of a value that cannot be taken: which one ("number 3", empty for a
// value of one number) and the range it must lie in.
struct KeyNumberFault {
  KeyNumberFault(std::string what = {}, std::string range = {}, std::optional<std::size_t> at = {})
      : what(std::move(what)), range(std::move(range)), at(at) {}
  std::string what;
  std::string range;
  // Where the number stands in the value, its leading blanks left out; unknown when unset.
  std::optional<std::size_t> at;
};

// A number past its range that a file may hold with the clear meaning
// earlier versions gave it: a value of `held` below the range is read as `below`, above
// it as `above`. `earlier` names what earlier versions took ("1 mm"); when
// empty, the range's end was taken.
struct EarlierNumber {
  std::size_t place = 0;
  QuantityRange held;
  double below = 0;
  double above = 0;
  std::string earlier;
};

class ValueReader {
 public:
  // `ranges` are those of the value's numbers in order; each is bounded by
  // kDocumentNumberRange (kDocumentWholeNumberRange for whole numbers).
  // `units` may follow the last number.
  ValueReader(std::string_view value, std::vector<QuantityRange> ranges, std::string_view units = {});
  // A reader of values the program computed (kComputedValueRange each), which the document's bound does not bound.
  static ValueReader Computed(std::string_view value);

  // The next number, after its separator unless it is the first: ',' a comma
  // with blanks around it allowed, ' ' one blank or more. 0 after a fault.
  double Number(char separator = ',');
  int Whole(char separator = ',') { return static_cast<int>(Number(separator)); }
  // The text after the next comma (from the start of a value that begins
  // with it), to the comma after it or the end; trailing blanks removed.
  std::string_view Text();
  // The rest of the value, trailing blanks removed; after a number, the
  // blanks after it skipped.
  std::string_view Rest();
  // Only blanks are left.
  bool AtEnd() const { return rest_.find_first_not_of(" \t") == std::string_view::npos; }
  // The value ends: blanks, then nothing or the units. A fault otherwise,
  // named after the last number read.
  void End();
  // Refuses the value: the text at the place is no number and no choice of it.
  void Refuse(std::string what, std::string range);

  const std::optional<KeyNumberFault>& Fault() const { return fault_; }
  // What the reader took in place of what an older form of the value lacks
  // or holds past its range, told to the user once the document is open.
  // Each text follows the value's name ("holds ..."); a second one is a sentence of its own.
  void NoteTaken(const std::string& text) { taken_ = taken_ ? *taken_ + " It " + text : text; }
  const std::optional<std::string>& Taken() const { return taken_; }
  // A number at the rule's place past its range is read as the rule says.
  void TakeEarlier(EarlierNumber rule) { earlier_.push_back(std::move(rule)); }
  // `taken` in place of the number at `place` (from 0), which holds `held`;
  // `why` says why ("which earlier versions took as 1 %"). Noted.
  double TakeInStead(std::size_t place, double held, double taken, const std::string& why);

 private:
  bool Separator(char separator);
  QuantityRange Range(std::size_t place) const;
  void Fail(std::size_t place);
  // The place in the value, its leading blanks left out, the reader has come to.
  std::size_t Offset() const { return value_.size() - rest_.size(); }
  // The number an earlier-version rule reads for the value past the range, noted.
  std::optional<double> TakenForEarlier(std::size_t place, double value, const QuantityRange& range);

  std::string_view value_;
  std::string_view rest_;
  std::size_t numberAt_ = 0;  // where the number being read starts
  std::vector<QuantityRange> ranges_;
  bool computed_ = false;
  std::string_view units_;
  std::size_t place_ = 0;
  std::optional<KeyNumberFault> fault_;
  std::optional<std::string> taken_;
  std::vector<EarlierNumber> earlier_;
};

// The range of a number of a value at the place (counted from 0), bounded by
// the document's bound.
QuantityRange PlaceRange(const std::vector<QuantityRange>& ranges, std::size_t place);

}  // namespace zefa
