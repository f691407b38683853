#pragma once
// TWindowPrintout: the client area of a window printed on one page. The page
// keeps a margin of 1/40 of its size on each side and is reduced by the print
// area mode; the window paints itself into the area, mapped onto it when
// asked to, while gWindowPrinting tells its painting that it draws on paper.
// DialogPrintout: a dialog printed as it is shown (see below).

#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/printout.h"

class QWidget;

namespace zefa {

namespace ui {
class Window;
}

// True only while a window printout has a window paint itself for the printer.
inline bool gWindowPrinting = false;
// The part of the page the next window printout fills: 1 nearly the whole
// page, 2 the upper half, 5 the upper-left corner; other values the page
// less its margins. Callers set it before printing; it keeps its value.
inline int gPrintAreaMode = 1;

// The rectangle a window printout prints into on the page, by gPrintAreaMode's rule.
ui::Rect PrintArea(const ui::Rect& page, int mode);

class TWindowPrintout : public ui::Printout {
 public:
  TWindowPrintout(std::string title, ui::Window& window);

  // On: the window's client area is mapped onto the print area (in the map mode); off: drawn in device units.
  void SetScaleToWindow(bool on) { scaleToWindow_ = on; }
  void SetMapMode(ui::MapMode mode) { mapMode_ = mode; }

  // Page 1 only.
  bool HasPage(int page) override { return page == 1; }
  void PrintPage(int page, const ui::Rect& rect) override;

 private:
  ui::Window& window_;
  bool scaleToWindow_ = true;
  ui::MapMode mapMode_ = ui::MapMode::kAnisotropic;
};

// A dialog printed as it is shown, in its own font: the texts of its static
// texts, edits, combo boxes and buttons at their places (edits, combo boxes
// and push buttons framed, check and radio buttons with their marks), its
// group boxes as frames with their titles, and each list view as a line of
// column titles over one line per row, every column advanced by its width.
// Hidden controls and buttons without text are left out. The dialog fills the
// page's width less its margins.
class DialogPrintout : public ui::Printout {
 public:
  DialogPrintout(std::string title, const QWidget& dialog);

  // Page 1 only.
  bool HasPage(int page) override { return page == 1; }
  void PrintPage(int page, const ui::Rect& rect) override;

 private:
  const QWidget& dialog_;
};

// Draws what the printout prints, in the dialog's own coordinates.
void DrawShownDialog(const QWidget& dialog, ui::DC& dc);

// Prints the dialog under the title on the program's printer, portrait, after
// the print dialog (nothing while the program has no printer).
void PrintShownDialog(QWidget& dialog, const std::string& title);

}  // namespace zefa
