/*
 * Shows plain text lines or a file in a scrolling window with markup drawing. ReadTextFileLines
 * loads the file under limits on its size, line count and line length, and reports in its flags
 * what was cut or split; LoadFile puts those notes in the title and hands the lines to the base
 * window. In file mode the constructor loads at once, otherwise lines arrive through AddLine.
 */
#include "views/list_win.h"

#include <optional>
#include <sstream>

#include "platform/ui/markup_text.h"
#include "foundation/tab_stops.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "platform/ui/fonts.h"
#include "platform/ui/scroller.h"
#include "views/push_buttons.h"
#include "views/screen_size.h"

namespace zefa {
namespace {

ui::Rect ListWinFrame() {
  const ui::Size screen = ScreenSize();
  return {screen.cx / 10, screen.cy / 10, screen.cx / 10 + 8 * screen.cx / 10, screen.cy / 10 + 8 * screen.cy / 10};
}

// "Courier", 10 points on the screen.
ui::FontSpec ListWinFont() {
  ui::FontSpec font;
  font.face = "Courier";
  font.height = ui::PointsToHeight(10, ui::ScreenDpiY());
  return font;
}

}  // namespace

TextFileLines ReadTextFileLines(const std::string& path) {
  TextFileLines file;
  const std::optional<std::string> text = ReadFileText(path, kShownTextFileLimit);
  if (!text) return file;
  std::istringstream in(*text);
  file.opened = true;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the newline, so a file with CR LF endings would keep a carriage return
    // on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.longest = std::max(file.longest, std::min(static_cast<int>(line.size()), kMaxFileLineLength));
    if (line.size() > static_cast<std::size_t>(kMaxFileLineLength)) file.split = true;
    std::size_t start = 0;
    // The body runs at least once, so an empty line is kept as one entry. A line of exactly twice
    // the limit gives two pieces and no empty third.
    do {
      // Tested before adding, so a file with exactly the permitted number of lines is not marked
      // as cut.
      if (file.lines.size() == static_cast<std::size_t>(kMaxFileLines)) {
        file.cut = true;
        break;
      }
      file.lines.push_back(line.substr(start, kMaxFileLineLength));
      start += kMaxFileLineLength;
    } while (start < line.size());
    // The break above leaves only the inner loop; this one stops the reading.
    if (file.cut) break;
  }
  for (std::string& l : file.lines) ExpandTabs(l);
  return file;
}

TListWin::TListWin(QWidget* parent, const std::string& text, bool fileMode)
    : TextListWindow(parent, ListWinFrame(), ListWinFont(), false) {
  AddButton(kCmListPrint, "Print", 2);
  TMyButton* save = AddButton(kCmFileSave, "File Save", 29);
  OnCommand(kCmListPrint, [this] { CmPrint(); });
  if (fileMode) {
    save->hide();
    fileName_ = text;
    // This title remains if the file cannot be read, because LoadFile then returns before changing
    // the title or the lines.
    setWindowTitle(QString::fromStdString(text));
    LoadFile(text);
  }
  UpdateExtents();
}

int TListWin::AddLine(std::string_view text) { return AppendLine(text) ? 1 : 0; }

bool TListWin::LoadFile(const std::string& path) {
  TextFileLines file = ReadTextFileLines(path);
  if (!file.opened) return false;
  std::string title = path;
  if (file.cut) title += Format(" (the first %d lines)", kMaxFileLines);
  if (file.split) title += Format(" (lines over %d characters split)", kMaxFileLineLength);
  setWindowTitle(QString::fromStdString(title));
  ReplaceLines(std::move(file.lines), file.longest);
  return true;
}

// The update rectangle is ignored: the lines drawn are chosen from the scroller's position and
// page.
void TListWin::Paint(ui::DC& dc, bool, const ui::Rect&) {
  if (LineCount() == 0) return;
  dc.SetTextColour(ui::FromQColor(palette().color(QPalette::WindowText)));
  dc.SetBkColour(ui::FromQColor(palette().color(QPalette::Base)));
  dc.SetBkMode(ui::BackgroundMode::kTransparent);
  const ui::Scroller& scroller = *GetScroller();
  const TextCell& cell = Cell();
  const int pitch = std::max(1, scroller.YUnit());
  const int first = std::max(0, scroller.YPos() - 1);
  const int end = std::min(LineCount(), scroller.YPos() + scroller.YPage());
  const ui::FontSpec& font = CellFont();
  for (int i = first; i < end; ++i)
    DrawMarkupText(dc, cell.extra, cell.externalLeading + (i - first) * pitch, Lines()[i], font, ui::TextAlign::kLeft,
                   MarkupClip::kNone, nullptr);
}

}  // namespace zefa
