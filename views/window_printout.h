#pragma once
// TWindowPrintout: the client area of a window printed on one page. The page
// keeps a margin of 1/40 of its size on each side and is reduced by the print
// area mode; the window paints itself into the area, mapped onto it when
// asked to, while gWindowPrinting tells its painting that it draws on paper.

#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/printout.h"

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

}  // namespace zefa
