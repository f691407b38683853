#pragma once
// A drawing context that draws nothing and only widens a bounding box, in
// logical coordinates, with everything drawn on it: the measuring pass of the
// drawings that fit themselves to their window. A point counts as the pixel
// right of and below it; clipping does not narrow the box.

#include "platform/ui/dc.h"

namespace zefa::ui {

class MeasuringDC : public DC {
 public:
  // The union of everything drawn so far; empty when nothing was.
  Rect Bounds() const { return bounds_; }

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
  void IntersectClipRect(const Rect&) override {}
  void ClearClip() override {}

 private:
  void Add(const Rect& r) { bounds_ = bounds_.Union(r.Normalized()); }
  void Add(Point p) { Add(Rect{p.x, p.y, p.x + 1, p.y + 1}); }
  void Add(const std::vector<Point>& points);

  Rect bounds_{};
};

}  // namespace zefa::ui
