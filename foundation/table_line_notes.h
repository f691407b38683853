#pragma once
// What a reader of a table file, line by line, did not take as written: the
// lines it could not read and skipped, and a last line without its line end,
// which a file cut short ends with (used when it reads whole). Named with the
// file and the lines each time the file is read.

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/followed_table_files.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"

namespace zefa {

struct TableLineNotes {
  std::vector<int> skipped;   // lines that could not be read, by number from 1
  int endlessLine = 0;        // the last line when it has no line end; 0: none
  bool endlessLineRead = false;

  bool Empty() const { return skipped.empty() && endlessLine == 0; }
  // One sentence per note, each ending in a line end.
  std::string Text() const {
    std::string text;
    for (const int line : skipped) text += Format("Line %d cannot be read: it was skipped.\n", line);
    if (endlessLine > 0)
      text += Format("Line %d, the last, has no line end: the file may be cut there. %s\n", endlessLine,
                     endlessLineRead ? "It was read." : "It cannot be read: it was skipped.");
    return text;
  }
};

// The number of the text's last line when it has no line end and holds more
// than blanks; 0 otherwise.
inline int LastLineWithoutEnd(std::string_view text) {
  if (text.empty() || text.back() == '\n') return 0;
  const std::string_view last = text.substr(text.rfind('\n') + 1);  // from 0 when the text is one line
  if (last.find_first_not_of(" \t\r") == std::string_view::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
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
