/*
 * Paints a panel with a raised rim into a new image: a plain ground, four walls shaded as if lit
 * from the upper left, and a thin green frame drawn last so that it stays on top.
 */
#include "views/bevelled_panel.h"

#include <QPainter>
#include <QPointF>

namespace zefa {

QImage BevelledPanel(QSize size, QColor panel, int bevel) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(panel);
  QPainter painter(&image);
  const double w = size.width(), h = size.height(), b = bevel;
  const QPointF outer[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const QPointF inner[4] = {{b, b}, {w - b, b}, {w - b, h - b}, {b, h - b}};
  // Top, right, bottom, left walls.
  const QColor walls[4] = {QColor(200, 200, 200), QColor(110, 110, 110), QColor(80, 80, 80), QColor(170, 170, 170)};
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    // Each wall joins two neighbouring corners, outer and inner; % 4 leads the left wall back to
    // corner 0.
    const QPointF wall[4] = {outer[i], outer[(i + 1) % 4], inner[(i + 1) % 4], inner[i]};
    painter.setBrush(walls[i]);
    painter.drawPolygon(wall, 4);
  }
  painter.setPen(QPen(QColor(0, 170, 0), 1));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel beyond the rectangle's size, so without the -1 the right
  // and bottom edges would fall outside the image.
  painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
  return image;
}

}  // namespace zefa
