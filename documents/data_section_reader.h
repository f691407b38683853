#pragma once
// Reading a document's data sections: the user cross-section lines, a block's
// third-order lines and wedge profiles its switches announce, and the
// differential cross sections its count announces.

#include <vector>

#include "documents/document_text.h"
#include "documents/section_parser.h"
#include "documents/value_reader.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

class BLOCK;

// The ranges of the numbers of a user cross-section line ("%-5d %s  = cross section error
// mechanism"): the old layout has the cross section alone.
std::vector<QuantityRange> UserCrossSectionRanges(bool oldLayout);
// The numbers of a user cross-section line, each in its range; an error below 0, as earlier
// writers wrote "none" (-777), is taken as 0, which means none too, with a note.
std::vector<double> ReadUserCrossSectionValues(ValueReader& in, bool oldLayout);
// The nucleus of a user cross-section line, from the sixth character (the fourth in the old layout).
void ApplyUserCrossSectionLine(const KeyLineParts& parts, const std::vector<double>& values, bool oldLayout);

// The block's data sections its switches and counts announce and the text does
// not hold as announced: noted, the switch or count following what was read
// (the block keeps the third-order lines read, a wedge without its profile's
// section no profile, and becomes homogeneous when it was to use it).
void NoteMissingData(BLOCK* block, const DocumentText& text, ReadingNotes& notes);

// The number of differential cross sections the text's section "cs_file" announces.
int DifferentialCountOf(const DocumentText& text);
// Attaches the differential cross sections the text's count announces; the
// count follows how many were attached, and each section missing or attached to
// no entry is noted.
void ReadDifferentialSections(const DocumentText& text, ReadingNotes& notes);

}  // namespace zefa
