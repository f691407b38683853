#pragma once
// Reading a document's calculations: the stamp line and the result lines,
// which replace the registry's results.

#include <optional>
#include <string>
#include <vector>

#include "documents/document_key.h"
#include "documents/document_text.h"
#include "documents/section_parser.h"
#include "documents/value_reader.h"

namespace zefa {

// The table of the section "Calculations", whose lines are result lines.
KeyTable CalculationsTable();
// The value of the stamp line of the calculations; empty when there is none.
std::string CalculationsStamp(const DocumentText& text);

// The values computed and kept in a line of the calculations, separated by commas: each a finite number.
std::vector<double> ReadDataValues(ValueReader& in);
// The nucleus and values of a line of the calculations, added to the document's results. A line
// holding another count of numbers than the writer writes for the result (one for each
// calculation column of the line read) is not added: what is told of it ("holds 2 numbers ...").
std::optional<std::string> ReadCalculationLine(const KeyLineParts& parts, const std::vector<double>& values);

// The document's calculations replace the registry's. Results whose stamp is
// not of this program's form are dropped unjudged once opened: they are read
// up to the first line that does not read, and that line refuses nothing.
// Results of nuclei the chart does not show are kept, and a note counts them.
void ReadCalculations(const DocumentText& text, ReadingNotes& notes);

}  // namespace zefa
