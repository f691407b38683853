/*
 * Checks the text and its block structure first, creates the blocks behind the chosen one, then
 * reads each part into its block and rebuilds that block's matrices before the notes are shown and
 * the reset-and-refresh hook runs.
 */
#include "documents/appended_blocks.h"

#include "beamline/beam_line.h"
#include "beamline/optics_recalculation.h"
#include "documents/block_key_table.h"
#include "documents/document_model.h"
#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/main_key_table.h"
#include "settings/global_objects.h"
#include "documents/model_keys.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"

namespace zefa {

int ReadAppendedBlocks(const std::string& text, BLOCK* after) {
  const DocumentText document(text);
  if (!after || document.Check()) return -1;
  const std::string structure = BlockStructureOf(document);
  if (structure.empty() || CheckBlockParts(document, structure, nullptr, false)) return -1;

  BLOCK* insertion = CreateStructureBlocks(structure, after);
  BLOCK* first = after->Next();
  // The new blocks run from first up to, not including, end; end is null when they close the line.
  BLOCK* end = insertion->Next();
  // Global state: it holds the other file's version during the loop and is set back to the current
  // one after it.
  gReadVersionCode = document.VersionCode();
  ReadingNotes notes;
  for (BLOCK* b = first; b && b != end; b = b->Next()) {
    ReadBlockPart(b, first, document, false, true, &notes);
    BuildMatricesFromSettings(*b);
  }
  gReadVersionCode = kCurrentDocumentVersion;
  // What the parts held that was not read or was taken otherwise (slits mirrored by earlier versions).
  if (!notes.lines.empty())
    User().MessageBox(ReadingNotesText(notes.lines), "Reading the file", mb::kIconWarning);
  if (gDocumentModel.resetAndRefreshAll) gDocumentModel.resetAndRefreshAll();
  return 1;
}

}  // namespace zefa
