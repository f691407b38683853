#pragma once
// Reading the parts of the blocks behind the stripper: the block structure,
// each block's sections, the checks of a part read without applying it, and a
// wedge's profile or shape. The files whose contents blocks hold as read (a
// wedge's profile or shape kept in its own file, a delay block's efficiency
// tables) are followed where every command begins (FollowTableFiles): a block
// that holds what it last read from its file reads it again when the file
// changed on disk, and the change enters the results' stamp with the block's
// contents, as an edit of the block does.

#include <cstddef>
#include <optional>
#include <string>

#include "documents/document_text.h"
#include "documents/section_parser.h"

namespace zefa {

class BLOCK;
class BLOCK_Wedge;

// Reads the part of the block, its sections named with the ordinal counted
// from `first` (from the start of the line when null); applied, a wedge whose
// profile or shape lies in an external file loads it. `found` is false when
// the text holds no section of the block (it keeps its defaults).
SectionsRead ReadBlockPart(BLOCK* block, const BLOCK* first, const DocumentText& text, bool configOnly, bool apply,
                           ReadingNotes* notes = nullptr);

// The first fault of the parts of the blocks of the structure, read without
// applying them: the blocks are numbered after those of the line up to
// `before` (from 1 when null), each read through the table of a block of its
// kind kept for the checks. Then the parts of kinds that derive values from
// several keys are read into blocks of a line of their own: a derived value
// out of its key's range is a fault that names the keys it follows from.
std::optional<std::string> CheckBlockParts(const DocumentText& text, const std::string& structure,
                                           const BLOCK* before, bool configOnly);

// The block structure the text's section "general" holds.
std::string BlockStructureOf(const DocumentText& text);
// Creates a block of each kind letter of the structure after `after` (at the
// line's end when null); the last block created, else `after`.
BLOCK* CreateStructureBlocks(const std::string& structure, BLOCK* after);

// Whether a matrix typed into the block reopens with the document: the block's
// part holds its matrices and opening does not build them anew from its settings
// (MatricesFollowSettings).
bool DocumentKeepsMatrices(const BLOCK& block);

// Loads the wedge's curved profile or custom shape: from the document when it
// is kept inside (its section from line `from` on), else from its file in the
// degrader folder. On a failure the wedge becomes homogeneous and the user is
// told why.
int LoadWedgeProfile(BLOCK_Wedge* wedge, bool customShape, const DocumentText& document, std::size_t from);

// The file of a wedge's profile kept under the name, inside the degrader folder.
std::string WedgeProfilePath(const std::string& name);
// The file of a delay block's efficiency table kept under the name: a
// relative name in the "calibrations" folder of the work directory.
std::string EfficiencyFilePath(const std::string& name);

}  // namespace zefa
