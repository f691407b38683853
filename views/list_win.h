#pragma once
// TListWin: the plain text window in which the program shows textual results.
// A caller adds lines (AddLine, no limit, then UpdateExtents once) or has a
// text file loaded; the window scrolls over the lines, drawn with the plot
// markup in 10-point "Courier", prints them, saves them (File Save, not for a
// loaded file) and closes on Escape.

#include <string>
#include <string_view>
#include <vector>

#include "views/text_list_window.h"

namespace zefa {

// A text file read as the window loads it: at most kMaxFileLines lines, a
// line longer than kMaxFileLineLength characters split into pieces of that
// length, tabs expanded to stops every 10 columns.
inline constexpr int kMaxFileLines = 32000;
inline constexpr int kMaxFileLineLength = 1023;
struct TextFileLines {
  bool opened = false;
  std::vector<std::string> lines;
  int longest = 0;     // before the tabs were expanded
  bool cut = false;    // the file held more lines
  bool split = false;  // a line was split
};
TextFileLines ReadTextFileLines(const std::string& path);

inline constexpr int kCmListPrint = 12038;

class TListWin : public TextListWindow {
  Q_OBJECT

 public:
  // fileMode false: an empty window (text ignored). fileMode true: text is the
  // file to load, and the title, which also says when the file was cut or a
  // line split; a file that cannot be read leaves the window empty.
  TListWin(QWidget* parent, const std::string& text, bool fileMode);

  // Appends the text without one trailing newline, tabs kept; 0 for an empty text, else 1.
  int AddLine(std::string_view text);
  // Replaces the lines by those of the file and titles the window with its
  // name and what was cut or split; false when it cannot be read.
  bool LoadFile(const std::string& path);

  const std::string& FileName() const { return fileName_; }

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;

 protected:
  std::string PrintoutTitle() const override { return fileName_; }
  void FileChosen(const std::string& path) override { fileName_ = path; }

 private:
  std::string fileName_;
};

}  // namespace zefa
