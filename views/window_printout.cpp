#include "views/window_printout.h"

#include <utility>

#include "foundation/scoped_value.h"
#include "platform/ui/window.h"

namespace zefa {

ui::Rect PrintArea(const ui::Rect& page, int mode) {
  const int w = page.Width();
  const int h = page.Height();
  ui::Rect area{page.left + w / 40, page.top + h / 40, page.right - w / 40, page.bottom - h / 40};
  switch (mode) {
    case 1:
      area.right -= w / 40;
      area.bottom -= h / 40;
      break;
    case 2:
      area.right -= w / 40;
      area.bottom -= h / 2;
      break;
    case 5:
      area.right -= 3 * w / 4;
      area.bottom -= 3 * h / 4;
      break;
    default: break;
  }
  return area;
}

TWindowPrintout::TWindowPrintout(std::string title, ui::Window& window)
    : ui::Printout(std::move(title)), window_(window) {}

void TWindowPrintout::PrintPage(int, const ui::Rect& rect) {
  ui::DC& dc = *PrintDC();
  ui::Rect area = PrintArea(rect, gPrintAreaMode);
  const ui::MapMode previousMode = dc.GetMapMode();
  const ui::Size previousWindowExt = dc.GetWindowExt();
  const ui::Size previousViewportExt = dc.GetViewportExt();
  const ui::Rect client = window_.ClientRect();
  if (scaleToWindow_) {
    dc.SetMapMode(mapMode_);
    dc.SetViewportExt({rect.Width(), rect.Height()});
    dc.SetWindowExt({client.Width(), client.Height()});
    dc.IntersectClipRect(client);
    area = dc.DPtoLP(area);
  }
  {
    ScopedValue printing(gWindowPrinting, true);
    window_.Paint(dc, false, area);
  }
  if (scaleToWindow_) {
    dc.SetWindowExt(previousWindowExt);
    dc.SetViewportExt(previousViewportExt);
    dc.SetMapMode(previousMode);
    dc.ClearClip();
  }
  window_.repaint();
}

}  // namespace zefa
