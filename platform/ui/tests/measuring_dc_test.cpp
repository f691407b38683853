/*
 * Checks the bounding box that a MeasuringDC gathers while drawing calls run against it. A table
 * pairs small drawings with the rectangle each must leave in Bounds(), using a fresh context per
 * case so that no box carries over. A second test adds a scaled and flipped mapping and a clip,
 * neither of which may change the logical box.
 */
#include "platform/ui/measuring_dc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zefa::ui {
namespace {

FontSpec SizedFont(int height, int escapement = 0) {
  FontSpec font;
  font.height = height;
  font.escapement = escapement;
  return font;
}

TEST(MeasuringDCTest, EachDrawingWidensTheBoxByWhatItCovers) {
  struct Case {
    std::string name;
    std::function<void(DC&)> draw;
    Rect bounds;
  };
  // Text size depends on the fonts at hand, so the expected text boxes are built from this
  // measurement, not from fixed numbers.
  MeasuringDC probe;
  probe.SelectFont(SizedFont(-10));
  const Size text = probe.GetTextExtent("Beam");
  const Case cases[] = {
      {"nothing", [](DC&) {}, {}},
      {"line from the current point",
       [](DC& dc) {
         dc.MoveTo({5, 8});
         // Right and bottom lie one past the last point: x 5..20 gives 21, y 3..8 gives 9.
         dc.LineTo({20, 3});
       },
       {5, 3, 21, 9}},
      {"rectangle, right and bottom exclusive", [](DC& dc) { dc.Rectangle({30, 12, 40, 2}); }, {30, 2, 40, 12}},
      {"ellipse and fill", [](DC& dc) {
         dc.Ellipse({0, 0, 4, 4});
         dc.FillRect({10, 10, 12, 12}, 0);
       },
       {0, 0, 12, 12}},
      {"polygon and polyline", [](DC& dc) {
         dc.Polygon({{1, 9}, {4, 2}, {7, 9}});
         dc.Polyline({{-3, 5}, {0, 5}});
       },
       {-3, 2, 8, 10}},
      {"quarter arc anticlockwise from the current point",
       [](DC& dc) {
         dc.MoveTo({70, 50});
         // The arc starts at (60, 50) and ends at (50, 40); the line joining it to (70, 50) is
         // what pushes right to 71.
         dc.AngleArc({50, 50}, 10, 0, 90);
       },
       {50, 40, 71, 51}},
      {"pixel and image", [](DC& dc) {
         dc.SetPixel({-1, -1}, 0);
         dc.StretchImage(QImage(), {0, 0, 8, 8});
       },
       {-1, -1, 8, 8}},
      {"text hangs below y", [](DC& dc) {
         dc.SelectFont(SizedFont(-10));
         dc.TextOut({0, 50}, "Beam");
       },
       {0, 50, text.cx, 50 + text.cy}},
      {"centred text", [](DC& dc) {
         dc.SelectFont(SizedFont(-10));
         dc.SetTextAlign(TextAlign::kCenter);
         // An odd width puts the spare unit on the right: 7 wide runs from 97 to 104.
         dc.TextOut({100, 0}, "Beam");
       },
       {100 - text.cx / 2, 0, 100 + (text.cx + 1) / 2, text.cy}},
      {"text turned upwards", [](DC& dc) {
         // Escapement is in tenths of a degree, so 900 swaps the roles of text width and height.
         dc.SelectFont(SizedFont(-10, 900));
         dc.TextOut({100, 100}, "Beam");
       },
       {100, 100 - text.cx, 100 + text.cy, 100}},
  };
  for (const Case& c : cases) {
    MeasuringDC dc;
    c.draw(dc);
    const Rect b = dc.Bounds();
    EXPECT_EQ(b, c.bounds) << c.name << ": " << b.left << " " << b.top << " " << b.right << " " << b.bottom;
  }
}

TEST(MeasuringDCTest, BoundsAreTheUnionOfEverythingDrawnInLogicalCoordinates) {
  MeasuringDC dc;
  dc.SetMapMode(MapMode::kAnisotropic);
  dc.SetWindowExt({1000, 1000});
  dc.SetViewportExt({400, -300});
  dc.SetViewportOrg({0, 300});
  dc.Rectangle({100, 100, 200, 300});
  dc.MoveTo({500, 0});
  dc.LineTo({600, 50});
  dc.IntersectClipRect({0, 0, 10, 10});
  // Lies outside the clip, yet still moves the top to -20.
  dc.FillRect({150, -20, 160, 10}, 0);
  EXPECT_EQ(dc.Bounds(), (Rect{100, -20, 601, 300}));
}

}  // namespace
}  // namespace zefa::ui
