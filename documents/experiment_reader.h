#pragma once
// Reading experiment documents (".zpp") and configurations (".zcn") of the
// current layout into the model. The whole text is checked first: a damaged
// or foreign file is refused with an error that names the line, and the
// model is left as it was. Only a file that passes replaces the experiment.

#include <string>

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

// Reads the sections of the table from the text, in table order; kind-0
// sections are skipped in a configuration; a section that runs to the end of
// the text ends the parse. True when the text holds any section of the table.
bool ParseSections(KeyTable& table, const DocumentText& text, bool configOnly);

// Reads the part of the block, its sections named with the ordinal counted
// from `first` (from the start of the line when null); a wedge whose profile
// or shape lies in an external file loads it. False when the text holds no
// section of the block (it keeps its defaults).
bool ReadBlockPart(BLOCK* block, const BLOCK* first, const DocumentText& text, bool configOnly);

// Replaces the current experiment (document) or spectrometer (configuration)
// by the one of the text.
DocumentReadResult ReadExperimentText(std::string text, bool configOnly);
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
// document; -1 when it cannot be read or is refused, else 1.
int ReadPartialSettings(const std::string& path);

}  // namespace zefa
