/*
 * Draws on a QPainter by mapping logical coordinates to device pixels first and handing the
 * painter the result. Lines and shapes give the painter the selected pen, and the brush where they
 * fill, before each call; fills and single pixels take their colour directly. Text goes its own
 * way, as a ready image or as glyphs, and remembers the font and colour it last set. The
 * constructor saves the painter's state and the destructor restores it, so the painter must
 * outlive the context.
 */
#include "platform/ui/painter_dc.h"

#include <QPaintEngine>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/device_font.h"

namespace zefa::ui {
namespace {

Qt::PenStyle ToQtStyle(PenStyle style) {
  switch (style) {
    case PenStyle::kSolid: return Qt::SolidLine;
    case PenStyle::kDash: return Qt::DashLine;
    case PenStyle::kDot: return Qt::DotLine;
    case PenStyle::kDashDot: return Qt::DashDotLine;
    case PenStyle::kDashDotDot: return Qt::DashDotDotLine;
    case PenStyle::kNull: return Qt::NoPen;
  }
  return Qt::SolidLine;
}

}  // namespace

PainterDC::PainterDC(QPainter& painter)
    : painter_(painter),
      initialClipping_(painter.hasClipping()),
      initialClip_(painter.clipRegion()),
      blitsText_(painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (painter.device() != nullptr) {
    SetLogPixelsY(painter.device()->logicalDpiY());
    pixelRatio_ = painter.device()->devicePixelRatio();
  }
}

PainterDC::~PainterDC() { painter_.restore(); }

void PainterDC::UsePen() {
  const Pen& pen = CurrentPen();
  // The width follows the horizontal scale alone and never falls below one pixel: width 3 at scale
  // 0.5 gives 1.5, rounded to 2, while width 1 at scale 0.2 would round to 0 but stays 1.
  const int width = std::max(1, static_cast<int>(std::lround(pen.width * std::abs(ScaleX()))));
  textPen_.reset();
  painter_.setPen(QPen(ToQColor(pen.colour), width, ToQtStyle(pen.style), Qt::RoundCap, Qt::RoundJoin));
}

void PainterDC::UsePenAndBrush() {
  UsePen();
  const Brush& brush = CurrentBrush();
  painter_.setBrush(brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour)));
}

// With a pen one pixel wide, logical 0 to 10 at scale 1 gives a QRect of width 9, whose outline
// covers pixels 0 to 9. Without a pen the full width of 10 is filled.
QRect PainterDC::ShapeRect(const Rect& r) const {
  const Rect d = LPtoDP(r).Normalized();
  // A stroked QRect covers one pixel more than its size on each axis.
  const int stroke = CurrentPen().style == PenStyle::kNull ? 0 : 1;
  return QRect(d.left, d.top, d.Width() - stroke, d.Height() - stroke);
}

QPolygon PainterDC::DevicePolygon(const std::vector<Point>& points) const {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point p : points) polygon << ToQPoint(LPtoDP(p));
  return polygon;
}

void PainterDC::LineTo(Point p) {
  UsePen();
  painter_.drawLine(ToQPoint(LPtoDP(CurrentPosition())), ToQPoint(LPtoDP(p)));
  SetCurrent(p);
}

void PainterDC::Rectangle(const Rect& r) {
  // With a pen, ShapeRect would turn a width of 0 into -1.
  if (r.Normalized().IsEmpty()) return;
  UsePenAndBrush();
  painter_.drawRect(ShapeRect(r));
}

void PainterDC::Ellipse(const Rect& r) {
  if (r.Normalized().IsEmpty()) return;
  UsePenAndBrush();
  painter_.drawEllipse(ShapeRect(r));
}

void PainterDC::FillRect(const Rect& r, Colour c) {
  painter_.fillRect(ToQRect(LPtoDP(r).Normalized()), ToQColor(c));
}

void PainterDC::Polygon(const std::vector<Point>& points) {
  UsePenAndBrush();
  painter_.drawPolygon(DevicePolygon(points), Qt::OddEvenFill);
}

void PainterDC::Polyline(const std::vector<Point>& points) {
  UsePen();
  painter_.drawPolyline(DevicePolygon(points));
}

void PainterDC::AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) {
  const std::vector<QPointF> arc = ArcPoints(centre, radius, startDegrees, sweepDegrees);
  // The line from the current position to the arc's start belongs to the same polyline. The points
  // stay fractional here; only the new current position is rounded.
  QPolygonF path;
  path << ToDevice(QPointF(CurrentPosition().x, CurrentPosition().y));
  for (const QPointF p : arc) path << ToDevice(p);
  UsePen();
  painter_.drawPolyline(path);
  SetCurrent(Rounded(arc.back()));
}

void PainterDC::SetPixel(Point p, Colour c) {
  painter_.fillRect(QRect(ToQPoint(LPtoDP(p)), QSize(1, 1)), ToQColor(c));
}

void PainterDC::TextOut(Point p, std::string_view text) {
  const std::shared_ptr<DeviceFace>& face = Face();
  const int width = face->Width(text);
  const int left = Align() == TextAlign::kLeft ? 0 : Align() == TextAlign::kCenter ? -width / 2 : -width;
  const QPointF origin = ToDevice(QPointF(p.x, p.y));
  const bool turned = CurrentFont().escapement != 0;
  if (turned) {
    painter_.save();
    painter_.translate(origin);
    // Escapement counts tenths of a degree counterclockwise, while QPainter turns clockwise: 900
    // becomes -90, text running upwards.
    painter_.rotate(-CurrentFont().escapement / 10.0);
  }
  const QPointF start = (turned ? QPointF() : origin) + QPointF(left, 0);
  if (!turned && BkMode() == BackgroundMode::kOpaque && blitsText_) {
    // This way leaves the painter's font and pen untouched, so textFace_ and textPen_ still hold.
    painter_.drawImage(start.toPoint(), face->Rendered(text, TextColour(), BkColour(), pixelRatio_));
    return;
  }
  if (BkMode() == BackgroundMode::kOpaque) {
    painter_.fillRect(QRectF(start, QSizeF(width, face->Ascent() + face->Descent())), ToQColor(BkColour()));
  }
  if (textFace_ != face) {
    painter_.setFont(face->Font());
    textFace_ = face;
  }
  if (textPen_ != TextColour()) {
    painter_.setPen(ToQColor(TextColour()));
    textPen_ = TextColour();
  }
  painter_.drawStaticText(start, face->Shaped(text));
  if (turned) {
    painter_.restore();
    // restore() also took back a font or pen set since save(), so the remembered ones may no
    // longer be the painter's.
    textFace_.reset();
    textPen_.reset();
  }
}

void PainterDC::StretchImage(const QImage& image, const Rect& destination) {
  painter_.drawImage(ToQRect(LPtoDP(destination).Normalized()), image);
}

void PainterDC::IntersectClipRect(const Rect& r) {
  painter_.setClipRect(ToQRect(LPtoDP(r).Normalized()), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterDC::ClearClip() {
  // Goes back to the clip the caller had set, not to none, so that drawing stays inside it.
  if (initialClipping_) {
    painter_.setClipRegion(initialClip_);
  } else {
    painter_.setClipping(false);
  }
}

}  // namespace zefa::ui
