#pragma once
// What the two text windows (TListWin, TListShowWindow) share: a top-level
// window over a list of text lines that it owns, laid out in character cells of
// a font; a scroller in cells; Print and File Save buttons (and any others a
// window adds) in a column at the right edge; keyboard scrolling, Escape
// closing; printing through TListPrintout and saving to a text file.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dc.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/window.h"

namespace zefa {

class TMyButton;

// The character cell of a text window's font, in pixels: the inter-character
// spacing (also the left margin), the widest character, the character height
// and the external leading.
struct TextCell {
  int extra = 0;
  int maxWidth = 0;
  int height = 0;
  int externalLeading = 0;
};

// The scroller of a text window, in cells: units, pages, line steps and
// ranges from the extent of the text and the client size. The vertical range
// ends with the last row of the text at the bottom of the page.
struct TextScroll {
  int xUnit = 1;
  int yUnit = 1;
  int xPage = 0;
  int yPage = 0;
  int xRange = 0;
  int yRange = 0;
};
TextScroll TextScrollFor(const TextCell& cell, ui::Size extent, ui::Size client);

// The Print and File Save buttons: 125 x 25 pixels.
inline constexpr int kTextButtonWidth = 125;
inline constexpr int kTextButtonHeight = 25;
inline constexpr int kCmFileSave = 14321;

class TextListWindow : public ui::Window {
  Q_OBJECT

 public:
  const std::vector<std::string>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LongestLine() const { return longest_; }
  // Width and height of the whole text, in pixels.
  ui::Size Extent() const { return extent_; }
  const TextCell& Cell() const { return cell_; }

  // Measures the font and the text and sets the scroller up (with lines).
  void UpdateExtents();

  // Escape closes; Page Up/Down, Home, End and the arrows scroll.
  bool EvKeyDown(int key) override;
  // A notch scrolls the system's wheel lines of cells (a line step of the bars and keys is a unit of cells).
  void EvWheel(Qt::Orientation orientation, int notches) override;
  // Updates the extents and keeps the buttons at the right edge.
  void EvSize(ui::Size client) override;

  // Prints the lines on the program's printer in portrait after the print
  // dialog; nothing without a printer.
  void CmPrint();
  // Writes the lines, each followed by a newline, into a text file the user
  // chooses; a file that cannot be created is reported and nothing is written.
  void CmFileSave();

 protected:
  // A top-level window at frame, deleted when closed. followThumb: the view
  // follows a dragged thumb and the drawing moves with the scroll position,
  // else the view moves when the thumb is let go (the drawing does not move).
  // The cells are those of cellFont.
  TextListWindow(QWidget* parent, const ui::Rect& frame, const ui::FontSpec& cellFont, bool followThumb);

  // Appends the text without one trailing newline; an empty text is ignored (false).
  bool AppendLine(std::string_view text);
  void ReplaceLines(std::vector<std::string> lines, int longest);
  void RaiseLongestLine(int length) { longest_ = std::max(longest_, length); }
  void ReserveLines(int count) { lines_.reserve(std::max(0, count)); }

  // A 125 x 25 button at 7/8 of the window's width and y, moved with the right edge; its click runs id.
  TMyButton* AddButton(int id, const QString& text, int y);

  // The pixel offset of the drawing (the scroll position in pixels) when it
  // follows the scroller, else (0, 0).
  ui::Point ScrollOffset() const;

  const ui::FontSpec& CellFont() const { return cellFont_; }

  virtual std::string PrintoutTitle() const = 0;
  // The user chose this file to save into.
  virtual void FileChosen(const std::string&) {}

 private:
  ui::FontSpec cellFont_;
  std::vector<std::string> lines_;
  int longest_ = 0;
  TextCell cell_;
  ui::Size extent_{};
  bool followThumb_;
  std::vector<TMyButton*> buttons_;
  ui::FileDialogData fileDialog_;
};

}  // namespace zefa
