/*
 * Builds text lines in memory, each starting with style characters, by padding labels with blanks
 * so that values and notes line up at fixed columns.
 */
#include "editors/fission/fusion_details.h"

namespace zefa::ui {

namespace {

// Writes the text into the line from the column on, widening it with blanks.
void Put(std::string& line, std::size_t column, const std::string& text) {
  // Widening first keeps replace within the line: "  Label" has 7 characters, so "12.5" at column
  // 31 grows it to 35. A label reaching past the column is overwritten there.
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(column, text.size(), text);
}

}  // namespace

void FusionDetailsText::Row(const std::string& label, const std::string& value, const std::string& note) {
  std::string line = "  " + label;
  Put(line, kValueColumn, value);
  if (!note.empty()) Put(line, kNoteColumn, note);
  lines_.push_back(std::move(line));
}

void FusionDetailsText::SettingsRow(const std::string& label, const std::string& value) {
  std::string line = "  " + label;
  Put(line, kSettingsValueColumn, value);
  lines_.push_back(std::move(line));
}

void FusionDetailsText::Section(const std::string& title) {
  lines_.push_back("-_" + std::string(70, ' '));
  lines_.push_back("__" + title);
}

void FusionDetailsText::MarkLast() {
  // back() needs a line, and [0] a character.
  if (!lines_.empty() && !lines_.back().empty()) lines_.back()[0] = '_';
}

void FusionDetailsText::Dash() { lines_.push_back(" " + std::string(63, '-')); }

}  // namespace zefa::ui
