/*
 * Turns drawing calls into the points or rectangles they would cover and unions these into one
 * bounding box. Pen widths are not counted. Calls that move the current position still move it, so
 * that a chain of LineTo calls is measured from the right starts.
 */
#include "platform/ui/measuring_dc.h"

#include <algorithm>

namespace zefa::ui {

void MeasuringDC::Add(const std::vector<Point>& points) {
  for (const Point p : points) Add(p);
}

void MeasuringDC::LineTo(Point p) {
  Add(CurrentPosition());
  Add(p);
  SetCurrent(p);
}

void MeasuringDC::Rectangle(const Rect& r) { Add(r); }
void MeasuringDC::Ellipse(const Rect& r) { Add(r); }
void MeasuringDC::FillRect(const Rect& r, Colour) { Add(r); }
void MeasuringDC::Polygon(const std::vector<Point>& points) { Add(points); }
void MeasuringDC::Polyline(const std::vector<Point>& points) { Add(points); }

void MeasuringDC::AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) {
  Add(CurrentPosition());
  for (const QPointF p : ArcPoints(centre, radius, startDegrees, sweepDegrees)) {
    Add(Rounded(p));
    SetCurrent(Rounded(p));
  }
}

void MeasuringDC::SetPixel(Point p, Colour) { Add(p); }

void MeasuringDC::TextOut(Point p, std::string_view text) {
  const std::vector<Point> corners = TextBox(p, text);
  // Starts from the first corner: an empty rectangle at the origin would pull (0, 0) into the box.
  // TextBox must give at least one corner.
  Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point c : corners) {
    box = {std::min(box.left, c.x), std::min(box.top, c.y), std::max(box.right, c.x), std::max(box.bottom, c.y)};
  }
  Add(box);
}

void MeasuringDC::StretchImage(const QImage&, const Rect& destination) { Add(destination); }

}  // namespace zefa::ui
