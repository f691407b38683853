#pragma once
// Images by the numeric resource id the windows use: block glyphs,
// backgrounds, button glyphs, cursors and sprites, drawn by this project and
// compiled into the program's Qt resources. SVG images render at the size
// asked for; others are scaled to it.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zefa::ui {

// The image at a resource path (":/images/..."), at the given size or its own;
// a null image when it cannot be read.
QImage ReadResourceImage(const QString& path, QSize size = {});

// The resource path of the image with this id; empty when there is none.
QString ResourceImagePath(int id);

// The image with this id at the given size, or at its own size when the size
// is empty. A null image, with a warning, when the id has no image.
QImage ResourceImage(int id, QSize size = {});
QPixmap ResourcePixmap(int id, QSize size = {});

}  // namespace zefa::ui
