/*
 * Shows lines whose leading style characters choose their font and colour and are not drawn
 * themselves. The mode fixed at construction decides how StyleOfLine reads them, and Paint asks it
 * afresh for each line it draws, so no style is stored. Paint works in pixels, turning the scroll
 * offset into a range of line numbers.
 */
#include "views/list_show_window.h"

#include "platform/ui/fonts.h"
#include "views/screen_size.h"

namespace zefa {
namespace {

constexpr ui::Colour kRed = ui::Rgb(255, 0, 0);
constexpr ui::Colour kBlue = ui::Rgb(0, 0, 255);
constexpr ui::Colour kGreen = ui::Rgb(6, 144, 48);
// The text starts this many pixels right of the character spacing.
constexpr int kTextIndent = 10;
// The width a fresh window lays out, in characters.
constexpr int kInitialLongestLine = 45;

ui::Rect ShowWindowFrame() {
  // Two thirds of the screen's width and 38 fortieths of its height, centred: a 1920 by 1080
  // screen gives 320, 27 to 1600, 1053.
  const ui::Size screen = ScreenSize();
  const int left = screen.cx / 6;
  const int top = screen.cy / 40;
  return {left, top, left + 4 * screen.cx / 6, top + 38 * screen.cy / 40};
}

ui::FontSpec ShowWindowFont(LineFont kind) {
  ui::FontSpec font;
  font.face = "Courier New";
  font.height = ui::TextListFontHeight(ui::ScreenDpiY());
  font.weight = kind == LineFont::kBold ? 700 : 400;
  font.underline = kind == LineFont::kUnderlined;
  return font;
}

LineStyle ReportStyle(std::string_view line, int index, const std::string* next) {
  const char first = line.empty() ? '\0' : line[0];
  // The order of the tests sets the priority: position first, then the line's own mark, and the
  // following line last. A '+' line above a '_' line is therefore bold green, not underlined.
  if (index == 0) return {LineFont::kRegular, kRed, 1};
  if (index == 1) return {LineFont::kBold, kRed, 1};
  if (first == '_') return {LineFont::kBold, kBlue, 1};
  if (first == '+') return {LineFont::kBold, kGreen, 1};
  if (next != nullptr && !next->empty() && ((*next)[0] == '_' || (*next)[0] == '*'))
    return {LineFont::kUnderlined, std::nullopt, 1};
  return {LineFont::kRegular, std::nullopt, 1};
}

LineStyle TwoCharacterStyle(std::string_view line) {
  LineStyle style;
  const char first = line.size() > 0 ? line[0] : '\0';
  const char second = line.size() > 1 ? line[1] : '\0';
  // The two characters act independently: "_-" gives bold green. Any other character leaves the
  // default font or colour, but both are still cut off.
  if (first == '_') style.font = LineFont::kBold;
  if (first == '-') style.font = LineFont::kUnderlined;
  if (second == '+') style.colour = kRed;
  if (second == '_') style.colour = kBlue;
  if (second == '-') style.colour = kGreen;
  return style;
}

}  // namespace

LineStyle StyleOfLine(std::string_view line, int index, int mode, const std::string* next) {
  return mode == kReportStyle ? ReportStyle(line, index, next) : TwoCharacterStyle(line);
}

TListShowWindow::TListShowWindow(QWidget* parent, int capacity, int mode)
    : TextListWindow(parent, ShowWindowFrame(), ShowWindowFont(LineFont::kRegular), true), mode_(mode) {
  ReserveLines(capacity);
  RaiseLongestLine(kInitialLongestLine);
  if (mode != kReportStyle) {
    AddButton(kCmStatisticsPrint, "Print", 2);
    AddButton(kCmFileSave, "File Save", 29);
  }
  OnCommand(kCmStatisticsPrint, [this] { CmPrint(); });
}

bool TListShowWindow::AddLine(std::string_view text) { return AppendLine(text); }

void TListShowWindow::EvRButtonDown(unsigned, ui::Point) { close(); }

void TListShowWindow::Paint(ui::DC& dc, bool, const ui::Rect& rect) {
  if (LineCount() == 0) return;
  const ui::Point offset = ScrollOffset();
  const TextCell& cell = Cell();
  // At least 1, as it divides the offsets below.
  const int unit = std::max(1, cell.height + cell.externalLeading);
  const int first = std::max(0, (rect.top + offset.y) / unit - 1);
  const int end = std::min(LineCount(), (rect.bottom + offset.y) / unit + 1);
  const ui::Colour textColour = ui::FromQColor(palette().color(QPalette::WindowText));
  dc.IntersectClipRect(rect);
  dc.SetBkColour(ui::FromQColor(palette().color(QPalette::Base)));
  dc.SetBkMode(ui::BackgroundMode::kTransparent);
  for (int i = first; i < end; ++i) {
    const std::string& line = Lines()[i];
    const std::string* next = i + 1 < end ? &Lines()[i + 1] : nullptr;
    const LineStyle style = StyleOfLine(line, i, mode_, next);
    // A line with nothing beyond its style characters draws no text but keeps its row, because the
    // position comes from the index. The test also keeps substr within the line, where a start
    // past the end would throw.
    if (line.size() <= style.styleLength) continue;
    dc.SelectFont(ShowWindowFont(style.font));
    dc.SetTextColour(style.colour.value_or(textColour));
    dc.TextOut({cell.extra + kTextIndent - offset.x, cell.externalLeading + unit * i - offset.y},
               std::string_view(line).substr(style.styleLength));
  }
  dc.ClearClip();
}

}  // namespace zefa
