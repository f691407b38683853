#include "documents/appended_blocks.h"

#include "beamline/beam_line.h"
#include "documents/block_key_table.h"
#include "documents/document_model.h"
#include "documents/document_number_check.h"
#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/main_key_table.h"
#include "settings/global_objects.h"
#include "documents/model_keys.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

// The block-structure text of the document; the other texts of its section
// "general" (title, file names) stay those of the current experiment.
std::string ReadBlockStructure(const DocumentText& document) {
  const DocumentTexts savedTexts = gDocumentTexts;
  const std::string configuration = gConfigurationFileName;
  const std::string options = gOptionsFileName;
  const std::string title = gDocumentComment;
  gDocumentTexts.blockStructure.clear();
  KeyTable table = BuildMainKeyTable(MainTableMode::kGeneralOnly);
  ParseSections(table, document, false);
  std::string structure = gDocumentTexts.blockStructure;
  gDocumentTexts = savedTexts;
  gConfigurationFileName = configuration;
  gOptionsFileName = options;
  gDocumentComment = title;
  return structure;
}

}  // namespace

int ReadAppendedBlocks(const std::string& text, BLOCK* after) {
  const DocumentText document(text);
  if (!after || document.Check()) return -1;
  const std::string structure = ReadBlockStructure(document);
  if (structure.empty() || CheckAppendedBlockNumbers(document, structure)) return -1;

  BLOCK* insertion = after;
  const std::string_view kinds = gBlockKindLetters;
  for (const char letter : structure) {
    const std::size_t kind = kinds.find(letter);
    if (letter == '\0' || kind == std::string_view::npos) continue;
    if (BLOCK* created = CreateBlock(static_cast<int>(kind), nullptr, insertion)) insertion = created;
  }
  BLOCK* first = after->Next();
  BLOCK* end = insertion->Next();
  gReadVersionCode = document.VersionCode();
  for (BLOCK* b = first; b && b != end; b = b->Next()) ReadBlockPart(b, first, document, false);
  gReadVersionCode = kCurrentDocumentVersion;
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
  return 1;
}

}  // namespace zefa
