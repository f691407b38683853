#include "documents/line_document_ranges.h"

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "documents/block_key_table.h"
#include "documents/derived_values.h"
#include "documents/document_key.h"
#include "foundation/line_fault.h"

namespace zefa {

std::optional<std::string> LineValueOutsideDocumentRange() {
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next()) {
    const std::optional<WrittenNumberFault> written = FindWrittenNumberFault(BuildBlockKeyTable(b, nullptr, true));
    if (written) {
      const KeyNumberFault& fault = written->fault;
      return "the " + KeyFieldName(written->section, written->key, fault.what, fault.range) + " would be \"" +
             std::string(TrimRight(written->value)) + "\"";
    }
    if (const std::optional<DerivedValueFault> derived = FindDerivedValueFault(*b, BlockSectionPrefix(b, nullptr)))
      return derived->text;
  }
  return std::nullopt;
}

}  // namespace zefa
