#pragma once
// The plot window's layout space: 1000 units across and 1000 up (y upward)
// over a client rectangle; plot frames are given in it.

#include "platform/ui/dc.h"

namespace zefa {

inline constexpr int kLayoutSpace = 1000;

// Maps the layout space onto the device rectangle (left, top, width, height).
void MapLayoutSpace(ui::DC& dc, const ui::Rect& client);

}  // namespace zefa
