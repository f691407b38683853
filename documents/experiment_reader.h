#pragma once
// Reading experiment documents (".zpp") and configurations (".zcn") of the
// current layout into the model. The whole text is read through the keys
// first, nothing applied: a damaged or foreign file, a value its key cannot
// take, is refused with an error that names the line (and the key, the
// number's place and its range), and the model is left as it was. Only a
// text that read cleanly is read again and applied.

#include <optional>
#include <string>
#include <vector>

// The parts of reading: sections of a key table, and the blocks' parts.
#include "documents/block_part_reader.h"
#include "documents/document_text.h"
#include "documents/section_parser.h"

namespace zefa {

struct DocumentReadResult {
  int code = 1;       // 1 read; -1 refused (damaged, foreign or of the old layout); -2 not readable
  std::string error;  // why it was refused
};

// The first fault of the whole text read as the document would be, nothing
// applied: its main part, and the parts of its block structure's blocks.
std::optional<std::string> CheckDocument(const DocumentText& text, bool configOnly);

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
