#pragma once
// The drawing context on a widget, image or printer, through a QPainter the
// caller owns. Draws without antialiasing (text keeps its smoothing), so that
// rectangles and lines cover exactly the pixels they name; the painter's state
// is restored when the context ends.

#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>

#include "platform/ui/dc.h"

namespace zefa::ui {

class PainterDC : public DC {
 public:
  explicit PainterDC(QPainter& painter);
  ~PainterDC() override;
  PainterDC(const PainterDC&) = delete;
  PainterDC& operator=(const PainterDC&) = delete;

  void LineTo(Point p) override;
  void Rectangle(const Rect& r) override;
  void Ellipse(const Rect& r) override;
  void FillRect(const Rect& r, Colour c) override;
  void Polygon(const std::vector<Point>& points) override;
  void Polyline(const std::vector<Point>& points) override;
  void AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) override;
  void SetPixel(Point p, Colour c) override;
  void TextOut(Point p, std::string_view text) override;
  void StretchImage(const QImage& image, const Rect& destination) override;
  void IntersectClipRect(const Rect& r) override;
  void ClearClip() override;

 private:
  // Gives the painter the selected pen, and the selected brush or none.
  void UsePen();
  void UsePenAndBrush();
  // The device rectangle a shape with the selected pen strokes around so that
  // it covers the logical rectangle with its right and bottom edges exclusive.
  QRect ShapeRect(const Rect& r) const;
  QPolygon DevicePolygon(const std::vector<Point>& points) const;

  QPainter& painter_;
  // What TextOut gave the painter last, so that runs of text in one font and
  // colour set them once; cleared when anything else sets the painter's pen.
  std::shared_ptr<DeviceFace> textFace_;
  std::optional<Colour> textPen_;
  bool initialClipping_;
  QRegion initialClip_;
  // On pixels, opaque text is blitted from images rendered once; printers and
  // vector devices get the glyphs.
  bool blitsText_;
  double pixelRatio_ = 1.0;
};

}  // namespace zefa::ui
