#pragma once
// Reading the sections of a key table from a document's text: each line
// through its key, a line the key cannot take refused with the line, key and
// number named, what was passed over noted for the user.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "documents/document_key.h"
#include "documents/document_text.h"

namespace zefa {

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

// The integer at the start of the key text is at least 1 (a result or user cross-section line).
bool StartsWithCount(std::string_view key);

}  // namespace zefa
