/*
 * Implements the part of the drawing context that needs no device: the coordinate mapping, the
 * selected drawing attributes, font measurement and the geometry of arcs and text boxes. Points go
 * from logical to device through the origins and the ratio of viewport to window extent, and back
 * by the inverse. The font face depends on that same mapping, so it is looked up again when the
 * font or the scales no longer suit it. Metrics come from the face in device pixels and are
 * divided by the scale to give logical units.
 */
#include "platform/ui/dc.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/ui/device_font.h"

namespace zefa::ui {
namespace {

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

int Sign(int v) { return v < 0 ? -1 : 1; }

// |a| * |b| / |c| rounded, with the sign of s.
int ScaledWithSign(int a, int b, int c, int s) {
  // The product is formed in double, so large extents cannot overflow int; a, b and c give only
  // the magnitude, and s only the sign.
  return Sign(s) * Round(std::abs(static_cast<double>(a) * b / c));
}

}  // namespace

// The origins survive a change of mode. Leaving text mode starts from extents of 1, and entering
// isotropic mode evens out the extents already set.
void DC::SetMapMode(MapMode mode) {
  mapMode_ = mode;
  if (mode == MapMode::kText) {
    windowExt_ = {1, 1};
    viewportExt_ = {1, 1};
  }
  FixIsotropic();
}

bool DC::SetWindowExt(Size ext) {
  // A zero window extent would be a divisor in ScaleX or ScaleY.
  if (mapMode_ == MapMode::kText || ext.cx == 0 || ext.cy == 0) return false;
  windowExt_ = ext;
  // In isotropic mode this works on the viewport extent as already shrunk, not as first asked for,
  // so set the window extent before the viewport extent.
  FixIsotropic();
  return true;
}

bool DC::SetViewportExt(Size ext) {
  // A zero viewport extent would make the scale zero, by which ToLogical divides.
  if (mapMode_ == MapMode::kText || ext.cx == 0 || ext.cy == 0) return false;
  viewportExt_ = ext;
  FixIsotropic();
  return true;
}

// Isotropic: the axis with the larger scale is shrunk to the other's, keeping its sign.
void DC::FixIsotropic() {
  if (mapMode_ != MapMode::kIsotropic) return;
  const double sx = std::abs(static_cast<double>(viewportExt_.cx) / windowExt_.cx);
  const double sy = std::abs(static_cast<double>(viewportExt_.cy) / windowExt_.cy);
  // With window 100 x 100 and viewport 300 x -200 the scales are 3 and 2, so the viewport becomes
  // 200 x -200; the window extent is not touched.
  if (sx < sy) {
    viewportExt_.cy = ScaledWithSign(windowExt_.cy, viewportExt_.cx, windowExt_.cx, viewportExt_.cy);
  } else if (sy < sx) {
    viewportExt_.cx = ScaledWithSign(windowExt_.cx, viewportExt_.cy, windowExt_.cy, viewportExt_.cx);
  }
}

double DC::ScaleX() const { return static_cast<double>(viewportExt_.cx) / windowExt_.cx; }
double DC::ScaleY() const { return static_cast<double>(viewportExt_.cy) / windowExt_.cy; }

QPointF DC::ToDevice(QPointF logical) const {
  return {(logical.x() - windowOrg_.x) * ScaleX() + viewportOrg_.x,
          (logical.y() - windowOrg_.y) * ScaleY() + viewportOrg_.y};
}

Point DC::Rounded(QPointF p) { return {Round(p.x()), Round(p.y())}; }

Point DC::LPtoDP(Point logical) const {
  return Rounded(ToDevice(QPointF(logical.x, logical.y)));
}

QPointF DC::ToLogical(QPointF device) const {
  return {(device.x() - viewportOrg_.x) / ScaleX() + windowOrg_.x,
          (device.y() - viewportOrg_.y) / ScaleY() + windowOrg_.y};
}

// Rounding means a round trip need not return the same pixel: at scale 3 with zero origins, device
// 3 and 4 both give logical 1.
Point DC::DPtoLP(Point device) const { return Rounded(ToLogical(QPointF(device.x, device.y))); }

Rect DC::LPtoDP(const Rect& logical) const {
  // Corners are mapped rather than a size, so rectangles sharing a logical edge share the device
  // edge too, with no gap from rounding.
  const Point a = LPtoDP(Point{logical.left, logical.top});
  const Point b = LPtoDP(Point{logical.right, logical.bottom});
  return {a.x, a.y, b.x, b.y};
}

Rect DC::DPtoLP(const Rect& device) const {
  const Point a = DPtoLP(Point{device.left, device.top});
  const Point b = DPtoLP(Point{device.right, device.bottom});
  return {a.x, a.y, b.x, b.y};
}

Pen DC::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DC::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
FontSpec DC::SelectFont(const FontSpec& font) { return std::exchange(font_, font); }
Colour DC::SetTextColour(Colour c) { return std::exchange(textColour_, c); }
Colour DC::SetBkColour(Colour c) { return std::exchange(bkColour_, c); }
BackgroundMode DC::SetBkMode(BackgroundMode mode) { return std::exchange(bkMode_, mode); }
TextAlign DC::SetTextAlign(TextAlign align) { return std::exchange(align_, align); }
Point DC::MoveTo(Point p) { return std::exchange(current_, p); }

const std::shared_ptr<DeviceFace>& DC::Face() const {
  const double sx = std::abs(ScaleX());
  const double sy = std::abs(ScaleY());
  // The scales are passed without sign, so a flipped axis does not call for another face. The
  // returned reference is to the cached member, which a later call may replace after a change of
  // font or mapping.
  if (!face_ || !face_->Draws(font_, sx, sy)) face_ = SharedDeviceFace(font_, sx, sy);
  return face_;
}

TextMetrics DC::GetTextMetrics() const {
  const DeviceFace& face = *Face();
  const double sx = std::abs(ScaleX());
  const double sy = std::abs(ScaleY());
  TextMetrics m;
  m.ascent = Round(face.Ascent() / sy);
  m.descent = Round(face.Descent() / sy);
  // Summed from the rounded parts so that height equals ascent + descent exactly. GetTextExtent
  // rounds the sum once and may differ by one: 10.4 and 3.4 give 13 here but 14 there.
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, Round((face.Ascent() + face.Descent() - face.Font().pixelSize()) / sy));
  m.externalLeading = std::max(0, Round(face.Leading() / sy));
  m.aveCharWidth = Round(face.AverageCharWidth() / sx);
  m.maxCharWidth = Round(face.MaxCharWidth() / sx);
  return m;
}

Size DC::GetTextExtent(std::string_view text) const {
  DeviceFace& face = *Face();
  return {Round(face.Width(text) / std::abs(ScaleX())), Round((face.Ascent() + face.Descent()) / std::abs(ScaleY()))};
}

std::vector<QPointF> DC::ArcPoints(Point centre, int radius, double startDegrees, double sweepDegrees) const {
  // The larger scale is used so that the curve stays smooth along the more stretched axis.
  const double deviceRadius = radius * std::max(std::abs(ScaleX()), std::abs(ScaleY()));
  const double sweep = sweepDegrees * std::numbers::pi / 180.0;
  // Segments of about two device pixels.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * deviceRadius / 2.0)));
  // Angles turn counter-clockwise on the screen whichever way the mapping turns the axes.
  const double towardsScreenRight = ScaleX() < 0 ? -1.0 : 1.0;
  const double towardsScreenUp = ScaleY() < 0 ? 1.0 : -1.0;
  std::vector<QPointF> points;
  points.reserve(segments + 1);
  // Both ends are included, giving segments + 1 points: radius 100 at scale 1 over 90 degrees
  // takes 79 segments and 80 points.
  for (int i = 0; i <= segments; ++i) {
    const double angle = startDegrees * std::numbers::pi / 180.0 + sweep * i / segments;
    // In text mode, where y grows downwards, radius 10 around (0, 0) puts 90 degrees at (0, -10),
    // the top of the circle.
    points.emplace_back(centre.x + towardsScreenRight * radius * std::cos(angle),
                        centre.y + towardsScreenUp * radius * std::sin(angle));
  }
  return points;
}

std::vector<Point> DC::TextBox(Point p, std::string_view text) const {
  DeviceFace& face = *Face();
  const double width = face.Width(text);
  const double height = face.Ascent() + face.Descent();
  // Offset of the text's left edge from the reference point, in device pixels.
  const double left = align_ == TextAlign::kLeft ? 0.0 : align_ == TextAlign::kCenter ? -width / 2 : -width;
  QTransform turn;
  // Tenths of a degree become degrees, negated because a positive Qt rotation turns clockwise when
  // y points down. An escapement of 900 takes the corner (width, 0) to (0, -width), so the text
  // reads upwards.
  turn.rotate(-font_.escapement / 10.0);
  const QPointF origin = ToDevice(QPointF(p.x, p.y));
  std::vector<Point> corners;
  for (const QPointF corner : {QPointF(left, 0), QPointF(left + width, 0), QPointF(left + width, height),
                               QPointF(left, height)}) {
    // The turn is made in device pixels around the reference point and mapped back afterwards;
    // turning in logical units would skew the box when the axis scales differ.
    corners.push_back(Rounded(ToLogical(origin + turn.map(corner))));
  }
  return corners;
}

}  // namespace zefa::ui
