#pragma once
// A drawing context for tests: draws nothing and records each drawing call as
// one readable line, in logical coordinates:
//   LineTo 10 20            Rectangle 0 0 10 5      Ellipse 0 0 10 5
//   FillRect 0 0 10 5 #ff0000                       SetPixel 3 4 #000000
//   Polygon 0,0 10,0 5,8    Polyline 0,0 10,0       AngleArc 50 50 20 0 -90
//   TextOut 5 0 "12" Arial -8 [bold] [italic] [underline] [turned 900]
//   StretchImage 16x16 0 0 32 32                    IntersectClipRect 0 0 10 5
//   ClearClip
// The state a call uses is recorded just before it when it differs from what
// the last record left (at first: the defaults of a new context):
//   MoveTo 5 5  Pen #0000ff 2 dash  Brush #ffffff  Brush null
//   TextColour #000000  BkColour #ffffff  BkMode transparent  TextAlign center
// Metrics are those the painter context computes.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dc.h"

namespace zefa::ui {

class RecordingDC : public DC {
 public:
  const std::vector<std::string>& Calls() const { return calls_; }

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
  void Record(std::string line) { calls_.push_back(std::move(line)); }
  // Record the state lines that changed since the last record.
  void RecordPosition();
  void RecordPen();
  void RecordPenAndBrush();
  void RecordTextState();

  std::vector<std::string> calls_;
  Point recordedPosition_ = CurrentPosition();
  Pen recordedPen_ = CurrentPen();
  Brush recordedBrush_ = CurrentBrush();
  Colour recordedTextColour_ = TextColour();
  Colour recordedBkColour_ = BkColour();
  BackgroundMode recordedBkMode_ = BkMode();
  TextAlign recordedAlign_ = Align();
};

}  // namespace zefa::ui
