#include "platform/ui/painter_dc.h"

#include <QFontMetrics>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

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
    : painter_(painter), initialClipping_(painter.hasClipping()), initialClip_(painter.clipRegion()) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (painter.device() != nullptr) SetLogPixelsY(painter.device()->logicalDpiY());
}

PainterDC::~PainterDC() { painter_.restore(); }

void PainterDC::UsePen() {
  const Pen& pen = CurrentPen();
  const int width = std::max(1, static_cast<int>(std::lround(pen.width * std::abs(ScaleX()))));
  painter_.setPen(QPen(ToQColor(pen.colour), width, ToQtStyle(pen.style), Qt::RoundCap, Qt::RoundJoin));
}

void PainterDC::UsePenAndBrush() {
  UsePen();
  const Brush& brush = CurrentBrush();
  painter_.setBrush(brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour)));
}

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

const QStaticText& PainterDC::ShapedText(std::string_view text) const {
  // Views draw the same short texts page after page; shaping them once is enough.
  static std::unordered_map<std::string, QStaticText> shaped;
  constexpr std::size_t kMostTexts = 20000;
  std::string key = DeviceTextKey(text);
  if (const auto found = shaped.find(key); found != shaped.end()) return found->second;
  if (shaped.size() >= kMostTexts) shaped.clear();
  QStaticText staticText(ToQString(text));
  staticText.setTextFormat(Qt::PlainText);
  staticText.prepare(QTransform(), DeviceFont());
  return shaped.emplace(std::move(key), std::move(staticText)).first->second;
}

void PainterDC::TextOut(Point p, std::string_view text) {
  const QFont& font = DeviceFont();
  const QFontMetrics metrics(font);
  const int width = DeviceTextWidth(text);
  const int left = Align() == TextAlign::kLeft ? 0 : Align() == TextAlign::kCenter ? -width / 2 : -width;
  painter_.save();
  painter_.translate(ToDevice(QPointF(p.x, p.y)));
  painter_.rotate(-CurrentFont().escapement / 10.0);
  if (BkMode() == BackgroundMode::kOpaque) {
    painter_.fillRect(QRect(left, 0, width, metrics.ascent() + metrics.descent()), ToQColor(BkColour()));
  }
  painter_.setFont(font);
  painter_.setPen(ToQColor(TextColour()));
  painter_.drawStaticText(QPointF(left, 0), ShapedText(text));
  painter_.restore();
}

void PainterDC::StretchImage(const QImage& image, const Rect& destination) {
  painter_.drawImage(ToQRect(LPtoDP(destination).Normalized()), image);
}

void PainterDC::IntersectClipRect(const Rect& r) {
  painter_.setClipRect(ToQRect(LPtoDP(r).Normalized()), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterDC::ClearClip() {
  if (initialClipping_) {
    painter_.setClipRegion(initialClip_);
  } else {
    painter_.setClipping(false);
  }
}

}  // namespace zefa::ui
