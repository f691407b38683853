/*
 * Tests values against a range, intersects two ranges and puts a range into words, with infinities
 * standing for open ends.
 */
#include "foundation/quantity_ranges.h"

#include <cmath>

#include "foundation/text_format.h"

namespace zefa {

bool QuantityRange::Contains(double value) const {
  if (std::isnan(value) || (whole && value != std::floor(value))) return false;
  const bool aboveLo = loIncluded ? value >= lo : value > lo;
  const bool belowHi = hiIncluded ? value <= hi : value < hi;
  return aboveLo && belowHi;
}

// Starts from a and takes over an end of b only where it is tighter; at equal ends the excluded
// one wins. From 0 to 10 and above 0 to 5 give above 0 to 5. Ranges that do not meet leave lo
// above hi, and Contains then refuses every value.
QuantityRange CommonRange(const QuantityRange& a, const QuantityRange& b) {
  QuantityRange range = a;
  if (b.lo > a.lo || (b.lo == a.lo && !b.loIncluded)) {
    range.lo = b.lo;
    range.loIncluded = b.loIncluded;
  }
  if (b.hi < a.hi || (b.hi == a.hi && !b.hiIncluded)) {
    range.hi = b.hi;
    range.hiIncluded = b.hiIncluded;
  }
  range.whole = a.whole || b.whole;
  return range;
}

std::string QuantityRange::Describe() const {
  const bool bounded = std::isfinite(lo);
  const bool capped = std::isfinite(hi);
  // The ends of whole numbers in all their digits (2147483647, not 2.14748e+09).
  const auto end = [this](double value) { return Format(whole ? "%.0f" : "%g", value); };
  std::string text;
  if (bounded && capped && loIncluded && hiIncluded) {
    text = "from " + end(lo) + " to " + end(hi);
  } else {
    // A single finite end gives one phrase and no " and "; with both ends open the text stays
    // empty and gets no unit.
    if (bounded) text = (loIncluded ? "at least " : "above ") + end(lo);
    if (bounded && capped) text += " and ";
    if (capped) text += (hiIncluded ? "at most " : "below ") + end(hi);
  }
  if (!text.empty() && !unit.empty()) text += " " + std::string(unit);
  return text;
}

}  // namespace zefa
