#include "platform/ui/cursor.h"

#include <QPainter>
#include <QPixmap>

namespace zefa::ui {

QCursor MakeCursor(const QImage& image, Point hotSpot) {
  return QCursor(QPixmap::fromImage(image), hotSpot.x, hotSpot.y);
}

QCursor PickCursor() {
  constexpr int kSize = 31;  // odd, so that the centre is a pixel
  constexpr int kCentre = kSize / 2;
  constexpr int kGap = 3;  // the open centre leaves the picked spot visible
  constexpr int kArm = kCentre - kGap - 1;
  const QRect arms[] = {{1, kCentre, kArm, 1},
                        {kCentre + kGap + 1, kCentre, kArm, 1},
                        {kCentre, 1, 1, kArm},
                        {kCentre, kCentre + kGap + 1, 1, kArm}};
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Black arms with a white edge, visible on any cell colour.
  for (const QRect& arm : arms) painter.fillRect(arm.adjusted(-1, -1, 1, 1), Qt::white);
  for (const QRect& arm : arms) painter.fillRect(arm, Qt::black);
  painter.end();
  return MakeCursor(image, {kCentre, kCentre});
}

}  // namespace zefa::ui
