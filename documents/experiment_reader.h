#pragma once
// Reading experiment documents (".zpp") and configurations (".zcn") of the
// current layout into the model. The whole text is read through the keys
// first, nothing applied: a damaged or foreign file, a value its key cannot
// take, is refused with an error that names the line (and the key, the
// number's place and its range), and the model is left as it was. Only a
// text that read cleanly is read again and applied.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "documents/document_key.h"
#include "documents/document_text.h"

namespace zefa {

class BLOCK;

struct DocumentReadResult {
  int code = 1;       // 1 read; -1 refused (damaged, foreign or of the old layout); -2 not readable
  std::string error;  // why it was refused
};

// Version codes below which the reader repairs what older programs wrote.
inline constexpr int kOldDriftTypesBefore = 908010;
inline constexpr int kOldConvolutionBefore = 1100089;

// What reading sections gives: whether the text holds any section of the
// table, and the first line that cannot be read ("line 12: the value of ...").
struct SectionsRead {
  bool found = false;
  std::optional<std::string> fault;
};

// What reading a document passed over, told to the user once it is open:
// lines naming no key of their section, and the names of the sections the
// tables sought (the text's other sections and repeated ones are not read).
struct ReadingNotes {
  std::vector<std::string> lines;
  std::set<std::string, std::less<>> sought;
};

// Reads the sections of the table from the text, in table order, wherever
// they stand; kind-0 sections are skipped in a configuration; the first
// faulty line ends the parse. Each line is read through its key; with `apply`
// the changes are made as the lines are read, else they are only read, for
// the fault. The sections are sought with the prefix before their names.
// With `notes`, the sections sought and the lines naming no key are noted.
SectionsRead ParseSections(const KeyTable& table, const DocumentText& text, bool configOnly, bool apply,
                           std::string_view prefix = {}, ReadingNotes* notes = nullptr);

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

// The first fault of the whole text read as the document would be, nothing
// applied: its main part, and the parts of its block structure's blocks.
std::optional<std::string> CheckDocument(const DocumentText& text, bool configOnly);

// The block structure the text's section "general" holds.
std::string BlockStructureOf(const DocumentText& text);
// Creates a block of each kind letter of the structure after `after` (at the
// line's end when null); the last block created, else `after`.
BLOCK* CreateStructureBlocks(const std::string& structure, BLOCK* after);

// Whether a matrix typed into the block reopens with the document: the block's
// part holds its matrices and opening does not build them anew from its settings
// (MatricesFollowSettings).
bool DocumentKeepsMatrices(const BLOCK& block);

// Replaces the current experiment (document) or spectrometer (configuration)
// by the one of the text.
// With `notes`, what reading passed over or took otherwise, each as the user
// is told it (the message names the first twenty).
DocumentReadResult ReadExperimentText(std::string text, bool configOnly, std::vector<std::string>* notes = nullptr);
DocumentReadResult ReadExperimentFile(const std::string& path, bool configOnly);

// Shared with the old-format converter: the blocks after the stripper are
// deleted; the experiment's defaults before a document is read (the point
// counts differ between the layouts; no mechanism is active until the
// document's mask is read, the main one at least); the point count in force applied and
// the secondary-reaction distributions rebuilt when their count changed.
void DeleteBlocksAfterStripper();
void ResetExperimentDefaults(int pointCount, int chargeStatePointCount);
void ApplyPointCounts(int previousSecondaryPoints);

// Reads only the fission, evaporation and abrasion-fission settings of a
// document; a refused or unreadable one changes nothing and says why.
DocumentReadResult ReadPartialSettings(const std::string& path);

}  // namespace zefa
