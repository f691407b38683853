#pragma once
// What a reader of a table file, line by line, did not take as written: the
// lines it could not read and skipped, those a full table had no room for,
// and a last line without its line end, which a file cut short ends with
// (used when it reads whole). Named with the file and the lines each time the
// file is read.

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/followed_table_files.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"

namespace zefa {

// How a reader took one line; a table that is full has no room for its entry.
enum class LineRead { kNo, kYes, kNoRoom };

inline bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

struct TableLineNotes {
  std::vector<int> skipped;   // lines that could not be read, by number from 1
  int endlessLine = 0;        // the last line when it has no line end; 0: none
  bool endlessLineRead = false;
  int noRoomFrom = 0;         // the first line the full table had no room for; 0: none

  bool Empty() const { return skipped.empty() && endlessLine == 0 && noRoomFrom == 0; }
  // Notes how line `number` was read: the last line without its line end
  // whether read or not, any other only when it was not read and is not blank.
  void Note(int number, std::string_view line, bool read) {
    if (number == endlessLine)
      endlessLineRead = read;
    else if (!read && !IsBlankLine(line))
      skipped.push_back(number);
  }
  void Note(int number, std::string_view line, LineRead read) {
    if (read != LineRead::kNoRoom)
      Note(number, line, read == LineRead::kYes);
    else if (noRoomFrom == 0 && !IsBlankLine(line))
      noRoomFrom = number;
  }
  // One sentence per note, each ending in a line end; past the first ten
  // lines skipped, one for the rest, so that the message fits a screen.
  std::string Text() const {
    constexpr std::size_t kNamedLines = 10;
    std::string text;
    for (std::size_t i = 0; i < skipped.size() && i < kNamedLines; ++i)
      text += Format("Line %d cannot be read: it was skipped.\n", skipped[i]);
    if (skipped.size() > kNamedLines)
      text += Format("%d more lines cannot be read: they were skipped.\n", static_cast<int>(skipped.size() - kNamedLines));
    if (noRoomFrom > 0)
      text += Format("Line %d and those after it were not read: the table has no room for more entries.\n", noRoomFrom);
    if (endlessLine > 0 && (noRoomFrom == 0 || endlessLine < noRoomFrom))
      text += Format("Line %d, the last, has no line end: the file may be cut there. %s\n", endlessLine,
                     endlessLineRead ? "It was read." : "It cannot be read: it was skipped.");
    return text;
  }
};

// The number of the text's last line when it has no line end and holds more
// than blanks; 0 otherwise.
inline int LastLineWithoutEnd(std::string_view text) {
  if (text.empty() || text.back() == '\n') return 0;
  if (IsBlankLine(text.substr(text.rfind('\n') + 1))) return 0;  // from 0 when the text is one line
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Reads the text line by line, read(line) answering whether the line was
// read (a comment is; a bool or a LineRead), and notes what was not taken as
// written.
template <typename ReadLine>
TableLineNotes ReadTableLines(const std::string& text, ReadLine&& read) {
  TableLineNotes notes;
  notes.endlessLine = LastLineWithoutEnd(text);
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) notes.Note(number, line, read(line));
  return notes;
}

// The path and the notes in a warning, when there are any and they were not
// said last time the file was read (a follow reads a file again whose status
// changed too close to its reading).
inline void SayTableLineNotes(const std::string& path, const TableLineNotes& notes) {
  static std::mutex mutex;
  static std::map<std::string, std::string> said;
  const std::string text = notes.Text();
  {
    const std::lock_guard lock(mutex);
    if (text.empty()) {
      said.erase(path);
      return;
    }
    std::string& last = said[path];
    if (last == text) return;
    last = text;
  }
  User().MessageBox(path + "\n" + text + "The entries of the other lines are used.", kUnreadableTablesCaption,
                    mb::kOk | mb::kIconWarning);
}

}  // namespace zefa
