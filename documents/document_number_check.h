#pragma once
// The check of a document's numbers before anything is read from it: every
// number of a key line lies within the range of its key
// (documents/document_key.h), found through the key tables the reader
// applies; the values of the calculations and user cross sections within
// kDocumentNumberRange. A refusal names the line, the section, the key and
// the range ("line 12: the value of "Energy" in [settings] (above 0 and at
// most 50000 MeV/u) is missing or out of range.").

#include <optional>
#include <string>

#include "documents/document_key.h"
#include "documents/document_text.h"

namespace zefa {

// The sections of the table found in the text (configurations skip the
// documents' own sections).
std::optional<std::string> CheckTableNumbers(KeyTable& table, const DocumentText& text, bool configOnly);

// The main part and the part of every block of the document's block structure.
std::optional<std::string> CheckDocumentNumbers(const DocumentText& text, bool configOnly);

// The parts of the blocks of the structure appended from the text, their
// sections named with the ordinals counted from the first appended block.
std::optional<std::string> CheckAppendedBlockNumbers(const DocumentText& text, const std::string& structure);

// The first key of the table whose value, as it would be written, breaks its
// range: "the number 2 of the value of "row1" in [D1_optics] (from -1e+10 to
// 1e+10)"; nullopt when a document holding them would open.
std::optional<std::string> WrittenNumberOutOfRange(const KeyTable& table);

}  // namespace zefa
