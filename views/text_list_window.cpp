/*
 * Keeps a list of text lines and turns its size, measured in character cells, into the settings of
 * a scroller. Lines come in through AppendLine or ReplaceLines, which leave the scroller alone;
 * UpdateExtents then measures the font and sets units, pages and ranges, and EvSize repeats that
 * on each resize unless the window is minimized. Keys and wheel only move the scroller, and
 * ScrollOffset turns its position back into pixels for drawing. Printing and saving read the same
 * list.
 */
#include "views/text_list_window.h"

#include <QApplication>

#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/measuring_dc.h"
#include "platform/ui/printer.h"
#include "platform/ui/scroller.h"
#include "settings/program_paths.h"
#include "views/list_printout.h"
#include "views/push_buttons.h"

namespace zefa {
namespace {

// pages x ((extent - client) / (pages x unit) + 1), by integer division; a page of at least one cell.
int RangeOf(int extent, int client, int page, int unit) {
  // A client narrower than one cell has a page of 0, which would otherwise be a zero divisor.
  const int cells = std::max(1, page);
  // The range is rounded to whole pages: extent 1000, client 300, page 30 and unit 10 give 30 *
  // (700 / 300 + 1) = 90 cells, though 70 would reach the edge.
  return cells * ((extent - client) / (cells * unit) + 1);
}

}  // namespace

// Units are at least 1, so an unmeasured cell cannot cause a division by zero. For 100 lines of
// height 16 without leading, UpdateExtents gives a text height of 1616; a client height of 320
// then makes a page of 20 rows and a vertical range of 101 - 20 = 81. Text shorter than a page
// gets a vertical range of 0.
TextScroll TextScrollFor(const TextCell& cell, ui::Size extent, ui::Size client) {
  TextScroll scroll;
  scroll.xUnit = std::max(1, cell.maxWidth + cell.extra);
  scroll.yUnit = std::max(1, cell.height + cell.externalLeading);
  scroll.xPage = client.cx / scroll.xUnit;
  scroll.yPage = client.cy / scroll.yUnit;
  scroll.xRange = RangeOf(extent.cx, client.cx, scroll.xPage, scroll.xUnit);
  // The rows of the text less a page: scrolled to the end, the last row is the page's bottom one.
  scroll.yRange = std::max(0, (extent.cy - cell.externalLeading) / scroll.yUnit - scroll.yPage);
  return scroll;
}

TextListWindow::TextListWindow(QWidget* parent, const ui::Rect& frame, const ui::FontSpec& cellFont,
                               bool followThumb)
    : ui::Window(parent), cellFont_(cellFont), followThumb_(followThumb) {
  setWindowFlag(Qt::Window);
  // Instances must therefore be created with new, and no pointer to one may be used after it
  // closes.
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  SetBkgndColour(ui::FromQColor(palette().color(QPalette::Base)));  // the system's window colour
  move(frame.left, frame.top);
  resize(frame.Width(), frame.Height());
  SetScrollBars(true, true);
  // Placeholder units and empty ranges; UpdateExtents sets the real ones once there are lines.
  ui::Scroller& scroller = AttachScroller(1, 1, 0, 0);
  scroller.SetTrackMode(followThumb);
  scroller.SetAutoOrg(false);  // the buttons stay; the drawing takes ScrollOffset()
  fileDialog_.flags = ui::ofn::kOverwritePrompt | ui::ofn::kPathMustExist | ui::ofn::kFileMustExist;
  fileDialog_.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  fileDialog_.initialFolder = gOptimisationResultsFolder;
  fileDialog_.defaultExtension = "txt";
  OnCommand(kCmFileSave, [this] { CmFileSave(); });
}

// A lone newline is kept as an empty line, while an empty text is refused. The longest length only
// grows here and is counted in bytes, after the newline is removed. Call UpdateExtents after the
// last line.
bool TextListWindow::AppendLine(std::string_view text) {
  if (text.empty()) return false;
  if (text.back() == '\n') text.remove_suffix(1);
  RaiseLongestLine(static_cast<int>(text.size()));
  lines_.emplace_back(text);
  return true;
}

// The given longest length is taken as it is; if it is less than the real one, the text extent
// comes out too narrow.
void TextListWindow::ReplaceLines(std::vector<std::string> lines, int longest) {
  lines_ = std::move(lines);
  longest_ = longest;
}

TMyButton* TextListWindow::AddButton(int id, const QString& text, int y) {
  // The window is the button's Qt parent and deletes it; buttons_ only borrows the pointer for
  // EvSize, so a button must not be deleted earlier. The x given here lasts until the first
  // EvSize.
  auto* button = new TMyButton(this, id, text, 7 * width() / 8, y, kTextButtonWidth, kTextButtonHeight);
  button->setFocusPolicy(Qt::NoFocus);  // the keys scroll the text
  buttons_.push_back(button);
  return button;
}

void TextListWindow::UpdateExtents() {
  ui::MeasuringDC dc;
  dc.SelectFont(CellFont());
  const ui::TextMetrics metrics = dc.GetTextMetrics();
  cell_ = {0, metrics.maxCharWidth, metrics.height, metrics.externalLeading};
  const int e = cell_.extra;
  const int lineHeight = cell_.externalLeading + cell_.height;
  // One cell and one row are added as spare room: a longest line of 79 and a widest character of
  // 10 pixels give a width of 800.
  extent_ = {e + (e + cell_.maxWidth) * (longest_ + 1), cell_.externalLeading + (LineCount() + 1) * lineHeight};
  // Without lines the extents are still updated, but the scroller keeps its former settings.
  if (lines_.empty()) return;
  const ui::Rect client = ClientRect();
  const TextScroll scroll = TextScrollFor(cell_, extent_, {client.Width(), client.Height()});
  ui::Scroller& scroller = *GetScroller();
  scroller.SetUnits(scroll.xUnit, scroll.yUnit);
  scroller.SetPageSize(scroll.xPage, scroll.yPage);
  scroller.SetLineSize(scroll.xUnit, scroll.yUnit);
  scroller.SetRange(scroll.xRange, scroll.yRange);
}

ui::Point TextListWindow::ScrollOffset() const {
  if (!followThumb_) return {};
  const ui::Scroller& scroller = *GetScroller();
  return {scroller.XPos() * scroller.XUnit(), scroller.YPos() * scroller.YUnit()};
}

void TextListWindow::EvSize(ui::Size client) {
  if (isMinimized()) return;
  UpdateExtents();
  // Only x changes, so the column keeps its heights: a client 800 wide puts the buttons at 673.
  for (TMyButton* button : buttons_) button->move(client.cx - kTextButtonWidth - 2, button->y());
  Invalidate();
}

void TextListWindow::EvWheel(Qt::Orientation orientation, int notches) {
  // A positive notch moves toward the start: one notch at 3 wheel lines gives -3 cells.
  const int cells = -notches * QApplication::wheelScrollLines();
  if (orientation == Qt::Horizontal) {
    GetScroller()->ScrollBy(cells, 0);
  } else {
    GetScroller()->ScrollBy(0, cells);
  }
}

bool TextListWindow::EvKeyDown(int key) {
  ui::Scroller& scroller = *GetScroller();
  switch (key) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: scroller.ScrollBy(0, -scroller.YPage()); return true;
    case Qt::Key_PageDown: scroller.ScrollBy(0, scroller.YPage()); return true;
    case Qt::Key_Home: scroller.ScrollTo(0, 0); return true;
    // The line count lies beyond the range for longer pages (100 against 81 in a text of 100 lines
    // with 20 to a page), so this relies on ScrollTo to stop at the end. It also returns to the
    // left edge.
    case Qt::Key_End: scroller.ScrollTo(0, LineCount()); return true;
    case Qt::Key_Left: scroller.ScrollBy(-scroller.XLine(), 0); return true;
    case Qt::Key_Right: scroller.ScrollBy(scroller.XLine(), 0); return true;
    case Qt::Key_Up: scroller.ScrollBy(0, -scroller.YLine()); return true;
    case Qt::Key_Down: scroller.ScrollBy(0, scroller.YLine()); return true;
    default: return false;
  }
}

void TextListWindow::CmPrint() {
  ui::Printer* printer = ui::ProgramPrinter();
  if (printer == nullptr) return;
  printer->SetOrientation(ui::kPortrait);
  TListPrintout printout(PrintoutTitle(), lines_);
  printer->Print(this, printout, true);
}

void TextListWindow::CmFileSave() {
  if (!ui::ChooseFileToSave(fileDialog_)) return;
  const std::string& path = fileDialog_.fileName;
  // Called before writing, so a derived class learns of the choice even if the write then fails; a
  // cancelled dialog never gets here.
  FileChosen(path);
  std::string text;
  for (const std::string& line : lines_) text += line + '\n';
  if (!WriteFileAtomically(path, text))
    User().MessageBox(Format("The file %s cannot be created; nothing was saved.", path.c_str()), "File Save",
                      mb::kOk | mb::kIconError);
}

}  // namespace zefa
