/*
 * Builds the key table of each block in turn, as the writer does, and describes the first fault
 * found. A block's written values are checked before its derived ones, so a fault in the former
 * hides one in the latter.
 */
#include "documents/line_document_ranges.h"

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/document_key.h"

namespace zefa {

std::optional<std::string> LineValueOutsideDocumentRange() {
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next()) {
    if (const std::optional<WrittenNumberFault> written = FindWrittenNumberFault(BuildBlockKeyTable(b, nullptr, true)))
      return b->GetLabel() + " would get " + WrittenNumberText(*written);
    if (const std::optional<DerivedValueFault> derived = FindDerivedValueFault(*b, BlockSectionPrefix(b, nullptr))) {
      // Without a number to quote, the fault's own text is used.
      if (derived->value) return b->GetLabel() + " would get " + WrittenNumberText(*derived->value) + " from its settings";
      return b->GetLabel() + ": " + derived->text;
    }
  }
  return std::nullopt;
}

}  // namespace zefa
