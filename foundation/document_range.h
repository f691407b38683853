#pragma once
// The range of a quantity as a document holds it: the range of the quantity
// bounded by the document's bound (kDocumentNumberRange, a whole number by
// kDocumentWholeNumberRange). The document reader takes each number against it
// and every checked field takes it, so that what a field takes a document reopens.

#include "foundation/quantity_ranges.h"

namespace zefa {

inline QuantityRange DocumentRange(const QuantityRange& range) {
  return CommonRange(range, range.whole ? kDocumentWholeNumberRange : kDocumentNumberRange);
}

}  // namespace zefa
