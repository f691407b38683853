/*
 * Lets layout tests ask where things were drawn. Each of the three drawing overrides converts its
 * logical coordinates to a device box, stores it in call order and then passes the call on, so the
 * base recording stays complete.
 */
#pragma once
// A recording drawing context that also keeps, in device pixels, the box of
// every text piece drawn, of every filled rectangle and of every outlined
// rectangle, for layout tests.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/recording_dc.h"

namespace zefa::testing_support {

struct DrawnBox {
  std::string text;  // empty for a filled rectangle
  ui::Colour colour = 0;
  ui::Rect box;  // device pixels, y down

  // The comparisons are strict, so boxes that merely touch do not overlap: 0..10 and 10..20 share
  // an edge and give false. Both boxes need left <= right and top <= bottom.
  bool Overlaps(const DrawnBox& o) const {
    return box.left < o.box.right && o.box.left < box.right && box.top < o.box.bottom && o.box.top < box.bottom;
  }
};

class TextBoxDC : public ui::RecordingDC {
 public:
  const std::vector<DrawnBox>& Texts() const { return texts_; }
  const std::vector<DrawnBox>& Fills() const { return fills_; }
  const std::vector<DrawnBox>& Rectangles() const { return rectangles_; }

  void TextOut(ui::Point p, std::string_view text) override {
    const ui::Size extent = GetTextExtent(text);
    const ui::Point anchor = LPtoDP(p);
    // Mapping both ends and taking the absolute difference gives the device length whatever the
    // origin or axis direction.
    const int width = std::abs(LPtoDP(ui::Point{p.x + extent.cx, p.y}).x - anchor.x);
    const int height = std::abs(LPtoDP(ui::Point{p.x, p.y + extent.cy}).y - anchor.y);
    const int shift = Align() == ui::TextAlign::kLeft ? 0 : Align() == ui::TextAlign::kCenter ? width / 2 : width;
    ui::Rect box;
    switch (CurrentFont().escapement) {
      // Escapement is in tenths of a degree, so this text runs upwards. Anchor (100, 200), width
      // 40, height 10, centred: shift 20 gives x 100..110, y 180..220.
      case 900: box = {anchor.x, anchor.y - width + shift, anchor.x + height, anchor.y + shift}; break;
      case 2700: box = {anchor.x - height, anchor.y - shift, anchor.x, anchor.y + width - shift}; break;
      default: box = {anchor.x - shift, anchor.y, anchor.x - shift + width, anchor.y + height}; break;
    }
    texts_.push_back({std::string(text), TextColour(), box});
    ui::RecordingDC::TextOut(p, text);
  }

  void FillRect(const ui::Rect& r, ui::Colour c) override {
    fills_.push_back({"", c, LPtoDP(r).Normalized()});
    ui::RecordingDC::FillRect(r, c);
  }

  void Rectangle(const ui::Rect& r) override {
    rectangles_.push_back({"", CurrentBrush().colour, LPtoDP(r).Normalized()});
    ui::RecordingDC::Rectangle(r);
  }

 private:
  std::vector<DrawnBox> texts_;
  std::vector<DrawnBox> fills_;
  std::vector<DrawnBox> rectangles_;
};

}  // namespace zefa::testing_support
