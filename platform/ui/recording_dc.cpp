/*
 * Turns each drawing call into a line of text. Before a call that depends on drawing state, the
 * Record... helpers compare the context's current state with the recorded... copies, write a line
 * for what differs and update the copies. State that is changed but not drawn with therefore
 * leaves no line, and of several changes between two calls only the final one shows. FillRect,
 * SetPixel, StretchImage and the clip calls write only their own line.
 */
#include "platform/ui/recording_dc.h"

#include <cstdio>

namespace zefa::ui {
namespace {

std::string Num(double v) {
  char text[32];
  // "%g" keeps six significant digits and drops trailing zeros: 10 gives "10" and 2.5 gives "2.5",
  // but 1000000 gives "1e+06".
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Hex(Colour c) {
  // Room for '#', six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", Red(c), Green(c), Blue(c));
  return text;
}

std::string Coordinates(const Rect& r) {
  return Num(r.left) + " " + Num(r.top) + " " + Num(r.right) + " " + Num(r.bottom);
}

std::string PointList(const std::vector<Point>& points) {
  std::string list;
  // Each point brings its own leading space, so the list is appended directly to the call's name;
  // an empty list leaves the bare name.
  for (const Point p : points) list += " " + Num(p.x) + "," + Num(p.y);
  return list;
}

const char* StyleName(PenStyle style) {
  switch (style) {
    case PenStyle::kSolid: return "solid";
    case PenStyle::kDash: return "dash";
    case PenStyle::kDot: return "dot";
    case PenStyle::kDashDot: return "dashdot";
    case PenStyle::kDashDotDot: return "dashdotdot";
    case PenStyle::kNull: return "null";
  }
  return "solid";
}

const char* AlignName(TextAlign align) {
  switch (align) {
    case TextAlign::kLeft: return "left";
    case TextAlign::kCenter: return "center";
    case TextAlign::kRight: return "right";
  }
  return "left";
}

// Face and height always appear, the rest only when it departs from plain text. Arial of height
// -8, weight 700 and escapement 900 gives "Arial -8 bold turned 900".
std::string FontText(const FontSpec& font) {
  std::string text = font.face + " " + Num(font.height);
  if (font.weight >= 600) text += " bold";
  if (font.italic) text += " italic";
  if (font.underline) text += " underline";
  if (font.escapement != 0) text += " turned " + Num(font.escapement);
  return text;
}

}  // namespace

void RecordingDC::RecordPosition() {
  if (CurrentPosition() == recordedPosition_) return;
  Record("MoveTo " + Num(CurrentPosition().x) + " " + Num(CurrentPosition().y));
  recordedPosition_ = CurrentPosition();
}

void RecordingDC::RecordPen() {
  if (CurrentPen() == recordedPen_) return;
  const Pen& pen = CurrentPen();
  Record("Pen " + Hex(pen.colour) + " " + Num(pen.width) + " " + StyleName(pen.style));
  recordedPen_ = pen;
}

void RecordingDC::RecordPenAndBrush() {
  // The pen line comes before the brush line, which keeps the order fixed when both have changed.
  RecordPen();
  if (CurrentBrush() == recordedBrush_) return;
  Record(CurrentBrush().null ? std::string("Brush null") : "Brush " + Hex(CurrentBrush().colour));
  recordedBrush_ = CurrentBrush();
}

// The four settings are compared one by one, so only those that differ get a line; afterwards all
// copies can be refreshed together.
void RecordingDC::RecordTextState() {
  if (TextColour() != recordedTextColour_) Record("TextColour " + Hex(TextColour()));
  if (BkColour() != recordedBkColour_) Record("BkColour " + Hex(BkColour()));
  if (BkMode() != recordedBkMode_) {
    Record(BkMode() == BackgroundMode::kOpaque ? "BkMode opaque" : "BkMode transparent");
  }
  if (Align() != recordedAlign_) Record(std::string("TextAlign ") + AlignName(Align()));
  recordedTextColour_ = TextColour();
  recordedBkColour_ = BkColour();
  recordedBkMode_ = BkMode();
  recordedAlign_ = Align();
}

void RecordingDC::LineTo(Point p) {
  RecordPosition();
  RecordPen();
  Record("LineTo " + Num(p.x) + " " + Num(p.y));
  SetCurrent(p);
  // The line itself moved the position, so the copy moves along. A second LineTo starting at p
  // then gets no MoveTo line.
  recordedPosition_ = p;
}

void RecordingDC::Rectangle(const Rect& r) {
  RecordPenAndBrush();
  Record("Rectangle " + Coordinates(r));
}

void RecordingDC::Ellipse(const Rect& r) {
  RecordPenAndBrush();
  Record("Ellipse " + Coordinates(r));
}

void RecordingDC::FillRect(const Rect& r, Colour c) { Record("FillRect " + Coordinates(r) + " " + Hex(c)); }

void RecordingDC::Polygon(const std::vector<Point>& points) {
  RecordPenAndBrush();
  Record("Polygon" + PointList(points));
}

void RecordingDC::Polyline(const std::vector<Point>& points) {
  // An open line has no interior: a changed brush stays unrecorded until the next filled shape.
  RecordPen();
  Record("Polyline" + PointList(points));
}

void RecordingDC::AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) {
  RecordPosition();
  RecordPen();
  Record("AngleArc " + Num(centre.x) + " " + Num(centre.y) + " " + Num(radius) + " " + Num(startDegrees) + " " +
         Num(sweepDegrees));
  // The position moves to the arc's last point, rounded to whole coordinates, and the copy follows
  // it, so a LineTo that continues the arc needs no MoveTo line.
  SetCurrent(Rounded(ArcPoints(centre, radius, startDegrees, sweepDegrees).back()));
  recordedPosition_ = CurrentPosition();
}

void RecordingDC::SetPixel(Point p, Colour c) { Record("SetPixel " + Num(p.x) + " " + Num(p.y) + " " + Hex(c)); }

void RecordingDC::TextOut(Point p, std::string_view text) {
  RecordTextState();
  // The font is written out with every text instead of being tracked as state, so each line can be
  // read alone.
  Record("TextOut " + Num(p.x) + " " + Num(p.y) + " \"" + std::string(text) + "\" " + FontText(CurrentFont()));
}

void RecordingDC::StretchImage(const QImage& image, const Rect& destination) {
  // Only the image's size is recorded; two different images of equal size give the same line.
  Record("StretchImage " + Num(image.width()) + "x" + Num(image.height()) + " " + Coordinates(destination));
}

void RecordingDC::IntersectClipRect(const Rect& r) { Record("IntersectClipRect " + Coordinates(r)); }

void RecordingDC::ClearClip() { Record("ClearClip"); }

}  // namespace zefa::ui
