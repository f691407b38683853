#include "plot/painting/layout_mapping.h"

namespace zefa {

void MapLayoutSpace(ui::DC& dc, const ui::Rect& client) {
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  dc.SetWindowOrg({0, 0});
  dc.SetWindowExt({kLayoutSpace, kLayoutSpace});
  dc.SetViewportOrg({client.left, client.bottom});
  dc.SetViewportExt({client.Width() > 0 ? client.Width() : 1, client.Height() > 0 ? -client.Height() : -1});
}

}  // namespace zefa
