#pragma once
// The drawing context the window, chart, plot and printout code draws on, with
// the semantics that code assumes: logical coordinates mapped onto the device
// by a window/viewport mapping, a current point, selected pen, brush and font,
// text colours and alignment. Three kinds: PainterDC draws on a widget, image
// or printer; MeasuringDC only widens a bounding box; RecordingDC records the
// calls for tests.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/geometry.h"

namespace zefa::ui {

class DeviceFace;

enum class PenStyle { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull };

struct Pen {
  Colour colour = 0;
  int width = 1;  // logical units; 0 and 1 draw one device pixel
  PenStyle style = PenStyle::kSolid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  Colour colour = Rgb(255, 255, 255);
  bool null = false;  // a null (hollow) brush fills nothing
  static Brush Solid(Colour c) { return {c, false}; }
  static Brush Hollow() { return {0, true}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// A font as the drawing code asks for it. height < 0: character height,
// height > 0: cell height (character height + internal leading), 0: default;
// in logical units. escapement in tenths of a degree counter-clockwise
// (900 reads upwards, 2700 downwards).
struct FontSpec {
  std::string face = "Arial";
  int height = 0;
  int width = 0;  // average character width; 0 keeps the face's proportions
  int escapement = 0;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

// Text alignment: horizontal reference of TextOut; y is always the top of the text.
enum class TextAlign { kLeft, kCenter, kRight };
enum class BackgroundMode { kTransparent, kOpaque };
// kText: one logical unit is one pixel, y down. kIsotropic keeps equal scales on
// both axes (the smaller of the two); kAnisotropic scales each axis on its own.
enum class MapMode { kText, kIsotropic, kAnisotropic };

class DC {
 public:
  virtual ~DC() = default;

  // Mapping (logical -> device): device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
  // The extents count only in the isotropic and anisotropic modes; setting one
  // in text mode, or a zero extent, is refused (false) and changes nothing;
  // text mode sets both extents back to 1.
  void SetMapMode(MapMode mode);
  MapMode GetMapMode() const { return mapMode_; }
  void SetWindowOrg(Point org) { windowOrg_ = org; }
  bool SetWindowExt(Size ext);
  void SetViewportOrg(Point org) { viewportOrg_ = org; }
  bool SetViewportExt(Size ext);
  Point GetWindowOrg() const { return windowOrg_; }
  Size GetWindowExt() const { return windowExt_; }
  Point GetViewportOrg() const { return viewportOrg_; }
  Size GetViewportExt() const { return viewportExt_; }
  Point LPtoDP(Point logical) const;
  Point DPtoLP(Point device) const;
  // Both corners mapped; a flipped axis leaves the rectangle flipped.
  Rect LPtoDP(const Rect& logical) const;
  Rect DPtoLP(const Rect& device) const;

  // Selection; each returns what it replaces.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  FontSpec SelectFont(const FontSpec& font);
  const Pen& CurrentPen() const { return pen_; }
  const Brush& CurrentBrush() const { return brush_; }
  const FontSpec& CurrentFont() const { return font_; }
  Colour SetTextColour(Colour c);
  Colour SetBkColour(Colour c);
  BackgroundMode SetBkMode(BackgroundMode mode);
  TextAlign SetTextAlign(TextAlign align);

  // Drawing, in logical coordinates.
  Point MoveTo(Point p);  // returns the previous current point
  Point CurrentPosition() const { return current_; }
  virtual void LineTo(Point p) = 0;
  // Outline with the pen, inside with the brush; right and bottom exclusive.
  virtual void Rectangle(const Rect& r) = 0;
  virtual void Ellipse(const Rect& r) = 0;
  // Fills with the colour, no outline; right and bottom exclusive.
  virtual void FillRect(const Rect& r, Colour c) = 0;
  virtual void Polygon(const std::vector<Point>& points) = 0;  // closed, filled with the brush
  virtual void Polyline(const std::vector<Point>& points) = 0;
  // A line from the current point to the start of the arc, then the arc from
  // startDegrees (counter-clockwise from the screen's x axis) over sweepDegrees
  // (negative: clockwise), both as seen on the screen whatever the mapping's
  // axis directions; the current point is left at the arc's end.
  virtual void AngleArc(Point centre, int radius, double startDegrees, double sweepDegrees) = 0;
  virtual void SetPixel(Point p, Colour c) = 0;
  virtual void TextOut(Point p, std::string_view text) = 0;
  // Draws the image stretched onto the logical rectangle.
  virtual void StretchImage(const QImage& image, const Rect& destination) = 0;
  // Clipping to the intersection with a logical rectangle; until ClearClip.
  virtual void IntersectClipRect(const Rect& r) = 0;
  virtual void ClearClip() = 0;

  // Metrics of the selected font, in logical units.
  TextMetrics GetTextMetrics() const;
  Size GetTextExtent(std::string_view text) const;

  // The device's vertical resolution in dots per inch; the screen's 96 unless
  // the context knows its device (a printer's is its own).
  int LogPixelsY() const { return logPixelsY_; }

 protected:
  // Device scale of one logical unit on each axis (signed).
  double ScaleX() const;
  double ScaleY() const;
  // Logical to device and back, without rounding.
  QPointF ToDevice(QPointF logical) const;
  QPointF ToLogical(QPointF device) const;
  static Point Rounded(QPointF p);
  // The selected font as drawn on the device (pixel size from the mapping).
  const std::shared_ptr<DeviceFace>& Face() const;
  // Points along an AngleArc in logical coordinates, close enough together
  // for a smooth curve on the device; the first is the arc's start.
  std::vector<QPointF> ArcPoints(Point centre, int radius, double startDegrees, double sweepDegrees) const;
  // The four corners, in logical coordinates, of the box TextOut fills, turned by the escapement.
  std::vector<Point> TextBox(Point p, std::string_view text) const;
  void SetCurrent(Point p) { current_ = p; }
  void SetLogPixelsY(int dpi) { logPixelsY_ = dpi; }
  Colour TextColour() const { return textColour_; }
  Colour BkColour() const { return bkColour_; }
  BackgroundMode BkMode() const { return bkMode_; }
  TextAlign Align() const { return align_; }

 private:
  void FixIsotropic();

  MapMode mapMode_ = MapMode::kText;
  Point windowOrg_{};
  Size windowExt_{1, 1};
  Point viewportOrg_{};
  Size viewportExt_{1, 1};
  Pen pen_{};
  Brush brush_{};
  FontSpec font_{};
  Colour textColour_ = 0;
  Colour bkColour_ = Rgb(255, 255, 255);
  BackgroundMode bkMode_ = BackgroundMode::kOpaque;
  TextAlign align_ = TextAlign::kLeft;
  Point current_{};
  int logPixelsY_ = 96;
  mutable std::shared_ptr<DeviceFace> face_;  // the face Face() gave last
};

}  // namespace zefa::ui
