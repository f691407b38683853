#pragma once
// Cursors drawn by the program.

#include <QCursor>
#include <QImage>

#include "platform/ui/geometry.h"

namespace zefa::ui {

// A cursor showing the image, its hot spot at that pixel of the image.
QCursor MakeCursor(const QImage& image, Point hotSpot);
// The cursor of picking a cell: a thin cross with an open centre, the hot spot in the middle.
QCursor PickCursor();

}  // namespace zefa::ui
