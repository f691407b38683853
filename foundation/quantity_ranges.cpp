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
  std::string text;
  if (bounded && capped && loIncluded && hiIncluded) {
    text = Format("from %g to %g", lo, hi);
  } else {
    if (bounded) text = Format(loIncluded ? "at least %g" : "above %g", lo);
    if (bounded && capped) text += " and ";
    if (capped) text += Format(hiIncluded ? "at most %g" : "below %g", hi);
  }
  if (!text.empty() && !unit.empty()) text += " " + std::string(unit);
  return text;
}

}  // namespace zefa
