#pragma once
// The backgrounds of the small views along the top of the chart: a flat
// panel inside a bevelled frame (lit from the top left) with a thin green
// outline, drawn at any size.

#include <QColor>
#include <QImage>
#include <QSize>

namespace zefa {

// bevel: the frame's width in pixels; the light and shadow walls are shades of grey.
QImage BevelledPanel(QSize size, QColor panel, int bevel);

}  // namespace zefa
