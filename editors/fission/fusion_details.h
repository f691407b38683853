#pragma once
// The "Fusion Details" text: rows of a label with a value at a fixed column and
// an optional note, in the style-character lines of a TListShowWindow.

#include <string>
#include <vector>

namespace zefa::ui {

inline constexpr int kSettingsValueColumn = 60;
inline constexpr int kValueColumn = 31;
inline constexpr int kNoteColumn = 43;

class FusionDetailsText {
 public:
  void Line(std::string text) { lines_.push_back(std::move(text)); }
  // "  label", the value at column 31 and the note at column 43.
  void Row(const std::string& label, const std::string& value, const std::string& note = {});
  // A settings row: the value at column 60.
  void SettingsRow(const std::string& label, const std::string& value);
  // The separator line and a section title.
  void Section(const std::string& title);
  void Dash();
  // The last line begins with '_' (bold) instead of its first blank.
  void MarkLast();
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace zefa::ui
