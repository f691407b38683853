#pragma once
// Reading the sections of a key table from a document's text: each line
// through its key, a line the key cannot take refused with the line, key and
// number named, what was passed over noted for the user.

#include <cstddef>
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

// The index of the line of the key in the section of the text, when it has one.
std::optional<std::size_t> FindKeyLine(const DocumentText& text, const std::string& section, std::string_view key);
// The index of the line of the key in the section of the text; the section's first line when
// the key has none.
std::size_t KeyLineIndex(const DocumentText& text, const std::string& section, std::string_view key);
// The note of a value of the key the reader took otherwise than written: "line 12: the value of
// "Mode" in [D3_DriftSettings] " and `what` ("holds 4, ...: 3 was taken.").
std::string KeyNote(const DocumentText& text, const std::string& section, std::string_view key,
                    const std::string& what);

// Notes the sections of the text whose name an earlier header has (the first is the one read),
// and with `unsought` those no table sought: neither was read.
void NoteUnreadSections(const DocumentText& text, ReadingNotes& notes, bool unsought = true);

// The notes as the reading message tells them: the first twenty, a line each, and how many more.
std::string ReadingNotesText(const std::vector<std::string>& lines);

// The integer at the start of the key text is at least 1 (a result or user cross-section line).
bool StartsWithCount(std::string_view key);

}  // namespace zefa
