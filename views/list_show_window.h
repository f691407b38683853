#pragma once
// TListShowWindow: a text window whose lines begin with style characters that
// choose the font (regular, bold or underlined "Courier New") and the colour
// of the line; the base of the per-nucleus report and of other statistics
// windows. It scrolls, prints, saves and closes on Escape like TListWin, and
// also on a right click. It counts only the lines it holds.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/colour.h"
#include "views/text_list_window.h"

namespace zefa {

// The report style: one style character a line (the first two lines red,
// '_' bold blue, '+' bold green, a line above one starting with '_' or '*'
// underlined). Any other mode: two style characters (font, then colour).
inline constexpr int kReportStyle = 2;

inline constexpr int kCmStatisticsPrint = 12043;

enum class LineFont { kRegular, kBold, kUnderlined };
struct LineStyle {
  LineFont font = LineFont::kRegular;
  std::optional<ui::Colour> colour;  // none: the window's text colour
  std::size_t styleLength = 2;       // characters not drawn
  friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// The style of line index in the mode; next is the following line when it is
// among the lines being painted, else null.
LineStyle StyleOfLine(std::string_view line, int index, int mode, const std::string* next);

class TListShowWindow : public TextListWindow {
  Q_OBJECT

 public:
  // capacity: the lines expected. Outside the report style the window makes
  // its Print and File Save buttons; a report makes its own (AddButton).
  TListShowWindow(QWidget* parent, int capacity, int mode);

  // Appends the text without one trailing newline; false for an empty text.
  bool AddLine(std::string_view text);
  int Mode() const { return mode_; }

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;

 protected:
  std::string PrintoutTitle() const override { return "statistics"; }

 private:
  int mode_;
};

}  // namespace zefa
