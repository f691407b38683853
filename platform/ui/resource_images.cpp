#include "platform/ui/resource_images.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zefa::ui {

namespace {

struct ResourceImageEntry {
  int id;
  const char* path;
};

constexpr ResourceImageEntry kResourceImages[] = {
    {8903, ":/images/progress_beam_line.svg"},    // progress window picture
    {13397, ":/images/nuclide_chart_glyph.svg"},  // "Table of Nuclides" button
    {13398, ":/images/step_up_glyph.svg"},        // step buttons: one up
    {13399, ":/images/step_down_glyph.svg"},      // step buttons: one down
    {18593, ":/images/ok_glyph.svg"},             // OK button
    {18594, ":/images/cancel_glyph.svg"},         // Cancel button
};

QImage RenderSvg(const QString& path, QSize size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  if (size.isEmpty()) size = renderer.defaultSize();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QImage ReadImage(const QString& path, QSize size) {
  if (path.endsWith(".svg")) return RenderSvg(path, size);
  QImage image(path);
  if (image.isNull() || size.isEmpty()) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QString ResourceImagePath(int id) {
  for (const ResourceImageEntry& entry : kResourceImages)
    if (entry.id == id) return entry.path;
  return {};
}

QImage ResourceImage(int id, QSize size) {
  const QString path = ResourceImagePath(id);
  if (path.isEmpty()) {
    qWarning("No image for resource id %d", id);
    return {};
  }
  QImage image = ReadImage(path, size);
  if (image.isNull()) qWarning("The image of resource id %d (%s) cannot be read", id, qPrintable(path));
  return image;
}

QPixmap ResourcePixmap(int id, QSize size) { return QPixmap::fromImage(ResourceImage(id, size)); }

}  // namespace zefa::ui
