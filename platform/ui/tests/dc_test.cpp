/*
 * Checks the drawing context by painting on small white images and reading the pixels back. Draw
 * runs a callback on a PainterDC over a fresh image, and InkBounds reduces the result to the
 * rectangle that was touched, so most shapes are compared by their bounds. Rectangles exclude
 * their right and bottom edges throughout. The later tests build their own image and painter, to
 * look at the coordinate mapping and font metrics directly.
 */
#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "platform/ui/painter_dc.h"

namespace zefa::ui {
namespace {

// Opaque white; the alpha byte is part of the comparison, and pixels of an RGB32 image read back
// with alpha 255.
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it must be filled before ink can be told from paper.
  image.fill(kWhite);
  return image;
}

// The smallest rectangle (right and bottom exclusive) holding every pixel that is not white.
Rect InkBounds(const QImage& image) {
  // Starts inside out, with left and top at the far edges and right and bottom at 0, so the first
  // inked pixel sets all four. With no ink it stays empty and the function returns Rect{}.
  Rect ink{image.width(), image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kWhite) continue;
      // Adding 1 makes the far edges exclusive: a last pixel at (19, 14) gives right 20 and bottom
      // 15.
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  }
  return ink.IsEmpty() ? Rect{} : ink;
}

bool Inked(const QImage& image, int x, int y) { return image.pixel(x, y) != kWhite; }

// Draws on a white image of the given size through a PainterDC.
QImage Draw(int width, int height, const std::function<void(DC&)>& draw) {
  QImage image = WhiteImage(width, height);
  QPainter painter(&image);
  PainterDC dc(painter);
  draw(dc);
  return image;
}

TEST(PainterDCTest, RectangleCoversItsRectangleWithRightAndBottomExclusive) {
  const QImage image = Draw(40, 30, [](DC& dc) {
    dc.SelectPen({Rgb(0, 0, 0), 1, PenStyle::kSolid});
    dc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    dc.Rectangle({10, 10, 20, 15});
  });
  EXPECT_EQ(InkBounds(image), (Rect{10, 10, 20, 15}));
  for (int y = 10; y < 15; ++y) {
    for (int x = 10; x < 20; ++x) {
      // The one-pixel outline lies inside the rectangle: columns 10 and 19 and rows 10 and 14 are
      // black, and the rest is brush.
      const bool edge = x == 10 || x == 19 || y == 10 || y == 14;
      EXPECT_EQ(QColor(image.pixel(x, y)), edge ? QColor(Qt::black) : QColor(Qt::red)) << x << "," << y;
    }
  }
}

TEST(PainterDCTest, ShapesStayInsideTheirExclusiveRectangle) {
  struct Case {
    std::string name;
    std::function<void(DC&)> draw;
  };
  const Rect box{10, 10, 20, 15};
  const Case cases[] = {
      {"filled rectangle without pen",
       [&](DC& dc) {
         // Without an outline the fill alone has to reach all four edges of the box.
         dc.SelectPen({0, 1, PenStyle::kNull});
         dc.SelectBrush(Brush::Solid(Rgb(0, 0, 255)));
         dc.Rectangle(box);
       }},
      {"ellipse", [&](DC& dc) { dc.Ellipse(box); }},
      {"hollow rectangle", [&](DC& dc) {
         dc.SelectBrush(Brush::Hollow());
         dc.Rectangle(box);
       }},
      {"fill", [&](DC& dc) { dc.FillRect(box, Rgb(0, 128, 0)); }},
      {"rectangle flipped by the mapping", [&](DC& dc) {
         // This mapping turns y into 25 - y, so the logical edges 15 and 10 land on device rows 10
         // and 15, the same box as in the other cases. The exclusive edge must be the lower one on
         // the screen, although it is the top one in logical terms.
         dc.SetMapMode(MapMode::kAnisotropic);
         dc.SetWindowExt({1, 1});
         dc.SetViewportExt({1, -1});
         dc.SetViewportOrg({0, 25});
         dc.Rectangle({10, 15, 20, 10});
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InkBounds(Draw(40, 30, c.draw)), box) << c.name;
  }
  const QImage hollow = Draw(40, 30, [&](DC& dc) {
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(box);
  });
  // The bounds see only the outline, so a pixel in the middle is needed to show that nothing was
  // filled.
  EXPECT_FALSE(Inked(hollow, 15, 12));
}

// A positive sweep turns counterclockwise on the screen, whichever way the logical y axis points.
// The mapping therefore leaves the inked pixel of a case alone and changes only its logical end: a
// sweep of -90 ends at device (50, 70), which is logical (50, 30) when y points up.
TEST(PainterDCTest, AngleArcTurnsAsSeenOnTheScreenAndEndsAtTheArcEnd) {
  struct Case {
    double sweep;
    bool yUp;
    Point end;         // logical
    Point inkedPixel;  // the middle of the arc on the screen
    Point blankPixel;  // the same point mirrored, which the arc must not touch
  };
  // Centre (50, 50), radius 20, from the screen's +x axis; y up maps logical y to 100 - y.
  const Case cases[] = {
      {-90, false, {50, 70}, {64, 64}, {64, 36}},
      {90, false, {50, 30}, {64, 36}, {64, 64}},
      {-90, true, {50, 30}, {64, 64}, {64, 36}},
      {90, true, {50, 70}, {64, 36}, {64, 64}},
  };
  // The middle of each arc lies 45 degrees off the x axis, where 20 * cos 45 is about 14; this
  // gives x = 64 and y = 64 or 36.
  for (const Case& c : cases) {
    Point end{};
    const QImage image = Draw(100, 100, [&](DC& dc) {
      if (c.yUp) {
        dc.SetMapMode(MapMode::kAnisotropic);
        dc.SetWindowExt({100, 100});
        dc.SetViewportExt({100, -100});
        dc.SetViewportOrg({0, 100});
      }
      // The arc starts at (70, 50), so AngleArc first joins it to this point by a straight line
      // along y = 50. That line passes (40, 50), which is checked below.
      dc.MoveTo({20, 50});
      dc.AngleArc({50, 50}, 20, 0, c.sweep);
      end = dc.CurrentPosition();
    });
    const std::string label = "sweep " + std::to_string(c.sweep) + (c.yUp ? " y up" : "");
    EXPECT_EQ(end, c.end) << label;
    EXPECT_TRUE(Inked(image, c.inkedPixel.x, c.inkedPixel.y)) << label;
    EXPECT_FALSE(Inked(image, c.blankPixel.x, c.blankPixel.y)) << label;
    EXPECT_TRUE(Inked(image, 40, 50)) << label << ": the line from the current point";
  }
}

TEST(PainterDCTest, LinesRunFromTheCurrentPointWhichFollowsThem) {
  const QImage image = Draw(30, 30, [](DC& dc) {
    dc.MoveTo({5, 5});
    dc.LineTo({20, 5});
    dc.LineTo({20, 20});
    EXPECT_EQ(dc.CurrentPosition(), (Point{20, 20}));
  });
  EXPECT_TRUE(Inked(image, 5, 5));
  EXPECT_TRUE(Inked(image, 12, 5));
  EXPECT_TRUE(Inked(image, 20, 12));
  // (12, 12) is on the diagonal from (5, 5) to (20, 20); it stays blank because each line starts
  // where the last one ended and nothing closes the figure.
  EXPECT_FALSE(Inked(image, 12, 12));
}

// The width is multiplied by the horizontal scale: 10 units at 40/100 make 4 pixels. A width of 1
// would shrink to 0.4 and a width of 0 to nothing, and both are drawn one pixel wide.
TEST(PainterDCTest, PenWidthIsLogicalScaledByXAndAtLeastOnePixel) {
  struct Case {
    int penWidth;
    int viewportWidth;  // of a 100 wide window
    int pixels;
  };
  for (const Case& c : {Case{3, 100, 3}, Case{10, 40, 4}, Case{1, 40, 1}, Case{0, 100, 1}}) {
    const QImage image = Draw(100, 40, [&](DC& dc) {
      dc.SetMapMode(MapMode::kAnisotropic);
      dc.SetWindowExt({100, 100});
      dc.SetViewportExt({c.viewportWidth, 100});
      dc.SelectPen({0, c.penWidth, PenStyle::kSolid});
      dc.MoveTo({10, 20});
      dc.LineTo({90, 20});
    });
    int inked = 0;
    // Counts the inked rows in column 27. The line runs from 10 to 90 at full scale and from 4 to
    // 36 at 40/100, so this column cuts it in each case, away from its ends.
    for (int y = 0; y < image.height(); ++y) inked += Inked(image, image.width() / 4 + 2, y);
    EXPECT_EQ(inked, c.pixels) << c.penWidth << " over " << c.viewportWidth;
  }
}

TEST(PainterDCTest, FilledPolygonPolylinePixelAndStretchedImage) {
  QImage tile(2, 2, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  const QImage image = Draw(60, 40, [&](DC& dc) {
    dc.SelectBrush(Brush::Solid(Rgb(0, 255, 0)));
    dc.Polygon({{5, 5}, {25, 5}, {15, 25}});
    dc.Polyline({{30, 5}, {40, 5}, {40, 15}});
    dc.SetPixel({50, 30}, Rgb(255, 0, 0));
    // The 2 by 2 tile is stretched over columns 44 to 53 and rows 2 to 11; the checks below take
    // its corner pixels and the first ones outside.
    dc.StretchImage(tile, {44, 2, 54, 12});
  });
  EXPECT_EQ(QColor(image.pixel(15, 10)), QColor(Qt::green));
  EXPECT_TRUE(Inked(image, 35, 5));
  // (35, 10) is on the way from the last point of the polyline back to its first, so it would be
  // inked if the figure were closed.
  EXPECT_FALSE(Inked(image, 35, 10));
  EXPECT_EQ(QColor(image.pixel(50, 30)), QColor(Qt::red));
  EXPECT_FALSE(Inked(image, 50, 31));
  EXPECT_EQ(QColor(image.pixel(44, 2)), QColor(Qt::blue));
  EXPECT_EQ(QColor(image.pixel(53, 11)), QColor(Qt::blue));
  EXPECT_FALSE(Inked(image, 54, 11));
  EXPECT_FALSE(Inked(image, 53, 12));
}

TEST(PainterDCTest, ClipLimitsDrawingUntilCleared) {
  const QImage clipped = Draw(40, 30, [](DC& dc) {
    dc.IntersectClipRect({5, 5, 30, 20});
    // Clips add up by intersection: the left edge 10 comes from this one, the other three from the
    // first, leaving {10, 5, 30, 20}.
    dc.IntersectClipRect({10, 0, 40, 30});
    dc.FillRect({0, 0, 40, 30}, 0);
  });
  EXPECT_EQ(InkBounds(clipped), (Rect{10, 5, 30, 20}));
  const QImage cleared = Draw(40, 30, [](DC& dc) {
    dc.IntersectClipRect({5, 5, 30, 20});
    dc.ClearClip();
    dc.FillRect({0, 0, 40, 30}, 0);
  });
  EXPECT_EQ(InkBounds(cleared), (Rect{0, 0, 40, 30}));
}

// A negative height asks for a character height, a positive one for the height of the whole cell
// with its internal leading. The escapement is in tenths of a degree, counterclockwise.
FontSpec Arial(int height, int escapement = 0) {
  FontSpec font;
  font.face = "Arial";
  font.height = height;
  font.escapement = escapement;
  return font;
}

TEST(PainterDCTest, TextHangsBelowYWithItsTopInkWithinTheInternalLeading) {
  TextMetrics metrics;
  const QImage image = Draw(200, 60, [&](DC& dc) {
    dc.SelectFont(Arial(-20));
    dc.SetBkMode(BackgroundMode::kTransparent);
    // Metrics belong to the font selected in this context, so they are taken here, before the
    // context is gone.
    metrics = dc.GetTextMetrics();
    dc.TextOut({5, 0}, "\u00c5ly");  // an accented capital reaches the top of the cell
  });
  const Rect ink = InkBounds(image);
  EXPECT_GE(ink.top, 0);
  EXPECT_LE(ink.top, metrics.internalLeading);
  EXPECT_GT(ink.bottom, metrics.ascent);  // y descends below the baseline
  EXPECT_LE(ink.bottom, metrics.height + 1);
  EXPECT_GE(ink.left, 5);
}

TEST(PainterDCTest, AlignmentPlacesTheTextBesideTheReferencePoint) {
  struct Case {
    TextAlign align;
    bool leftOfX;
    bool rightOfX;
  };
  // The reference x is 100, and two pixels on either side are left as tolerance. Left-aligned text
  // may not begin before 98, right-aligned text may not end after 102, and centred text must pass
  // both.
  for (const Case& c : {Case{TextAlign::kLeft, false, true}, Case{TextAlign::kCenter, true, true},
                        Case{TextAlign::kRight, true, false}}) {
    const QImage image = Draw(200, 40, [&](DC& dc) {
      dc.SelectFont(Arial(-16));
      dc.SetTextAlign(c.align);
      dc.SetBkMode(BackgroundMode::kTransparent);
      dc.TextOut({100, 5}, "WWWW");
    });
    const Rect ink = InkBounds(image);
    EXPECT_EQ(ink.left < 98, c.leftOfX) << static_cast<int>(c.align);
    EXPECT_EQ(ink.right > 102, c.rightOfX) << static_cast<int>(c.align);
  }
}

TEST(PainterDCTest, TurnedTextReadsUpwardsOrDownwardsFromTheReferencePoint) {
  struct Case {
    int escapement;
    Rect side;  // where all the ink must be, around the reference point (100, 100)
  };
  // 900 is a quarter turn counterclockwise: the text climbs from the point, with its body to the
  // right. 2700 is the opposite turn: the text descends, with its body to the left. The 101 and 99
  // allow one pixel past the point.
  for (const Case& c : {Case{900, {100, 0, 200, 101}}, Case{2700, {0, 99, 101, 200}}}) {
    const QImage image = Draw(200, 200, [&](DC& dc) {
      dc.SelectFont(Arial(-16, c.escapement));
      dc.SetBkMode(BackgroundMode::kTransparent);
      dc.TextOut({100, 100}, "Counts");
    });
    const Rect ink = InkBounds(image);
    // A tall, narrow shape shows that the text was really turned; an image without ink would fail
    // here too.
    EXPECT_GT(ink.Height(), 2 * ink.Width()) << c.escapement;
    // The union equals the side only if the ink lies wholly inside it.
    EXPECT_EQ(ink.Union(c.side), c.side) << c.escapement;
  }
}

TEST(PainterDCTest, OpaqueTextFillsItsBoxWithTheBackgroundColour) {
  Size extent;
  const QImage image = Draw(100, 40, [&](DC& dc) {
    dc.SelectFont(Arial(-12));
    dc.SetBkColour(Rgb(255, 255, 0));
    dc.SetTextColour(Rgb(0, 0, 255));
    extent = dc.GetTextExtent("a b");
    dc.TextOut({10, 10}, "a b");
  });
  // The background mode is left at its default, which fills the box. The bounds must therefore
  // equal the measured extent and not the smaller area of the glyphs, blank between the letters
  // included.
  EXPECT_EQ(InkBounds(image), (Rect{10, 10, 10 + extent.cx, 10 + extent.cy}));
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::yellow));
}

// Opaque text on pixels is blitted from images rendered once per text and colours.
TEST(PainterDCTest, OpaqueTextLooksAsItsGlyphsOnItsBoxAndFollowsItsColours) {
  const auto opaque = [](Colour text, Colour background) {
    return Draw(100, 40, [&](DC& dc) {
      dc.SelectFont(Arial(-12));
      dc.SetTextColour(text);
      dc.SetBkColour(background);
      dc.TextOut({10, 10}, "12C");
    });
  };
  // The reference is made by hand from a filled box and transparent text over it; the opaque text
  // must match it pixel for pixel.
  const QImage glyphs = Draw(100, 40, [](DC& dc) {
    dc.SelectFont(Arial(-12));
    const Size extent = dc.GetTextExtent("12C");
    dc.FillRect({10, 10, 10 + extent.cx, 10 + extent.cy}, Rgb(255, 255, 0));
    dc.SetTextColour(Rgb(0, 0, 255));
    dc.SetBkMode(BackgroundMode::kTransparent);
    dc.TextOut({10, 10}, "12C");
  });
  EXPECT_EQ(opaque(Rgb(0, 0, 255), Rgb(255, 255, 0)), glyphs);
  EXPECT_EQ(opaque(Rgb(0, 0, 255), Rgb(255, 255, 0)), glyphs);  // from the image rendered before
  const QImage red = opaque(Rgb(255, 0, 0), Rgb(255, 255, 0));
  // Only the text colour differs from the earlier calls, so an image kept for the same text may
  // not be used again here.
  EXPECT_NE(red, glyphs);
  bool redInk = false;
  for (int x = 10; x < 40; ++x) redInk = redInk || QColor(red.pixel(x, 16)).red() > QColor(red.pixel(x, 16)).blue() + 100;
  EXPECT_TRUE(redInk);
}

TEST(PainterDCTest, OpaqueTextKeepsItsSizeOnADeviceOfPixelRatioTwo) {
  const auto inkOnRatio = [](double ratio) {
    // The image has more pixels at a higher ratio while drawing coordinates stay the same.
    // InkBounds counts real pixels, so at ratio 2 the text placed at 10 begins at pixel 20.
    QImage image(int(100 * ratio), int(40 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kWhite);
    {
      // The inner block ends the painter before the image is read.
      QPainter painter(&image);
      PainterDC dc(painter);
      dc.SelectFont(Arial(-12));
      dc.SetBkColour(Rgb(255, 255, 0));
      dc.TextOut({10, 10}, "a b");
    }
    return InkBounds(image);
  };
  const Rect single = inkOnRatio(1);
  const Rect twice = inkOnRatio(2);
  EXPECT_EQ(twice.left, 2 * single.left);
  EXPECT_EQ(twice.top, 2 * single.top);
  // Glyph sizes are rounded to whole pixels, so the extents may differ slightly from an exact
  // doubling; the origin may not.
  EXPECT_NEAR(twice.Width(), 2 * single.Width(), 2);
  EXPECT_NEAR(twice.Height(), 2 * single.Height(), 2);
}

TEST(DCTest, AnisotropicPageWithYUpMapsItsOriginToTheBottomLeftAndBack) {
  QImage image = WhiteImage(400, 300);
  QPainter painter(&image);
  PainterDC dc(painter);
  dc.SetMapMode(MapMode::kAnisotropic);
  dc.SetWindowExt({1000, 1000});
  dc.SetViewportExt({400, -300});
  dc.SetViewportOrg({0, 300});
  // With these settings x becomes 0.4 * x and y becomes 300 - 0.3 * y, so (500, 250) maps to (200,
  // 225).
  EXPECT_EQ(dc.LPtoDP(Point{0, 0}), (Point{0, 300}));
  EXPECT_EQ(dc.LPtoDP(Point{1000, 1000}), (Point{400, 0}));
  EXPECT_EQ(dc.LPtoDP(Point{500, 250}), (Point{200, 225}));
  EXPECT_EQ(dc.DPtoLP(Point{0, 300}), (Point{0, 0}));
  EXPECT_EQ(dc.DPtoLP(Point{200, 225}), (Point{500, 250}));
  // A mapped rectangle keeps the order of its edges, so with y up its top, 300, is greater than
  // its bottom, 0.
  EXPECT_EQ(dc.LPtoDP(Rect{0, 0, 1000, 1000}), (Rect{0, 300, 400, 0}));
  // 100 logical units are 30 pixels, so the fill covers rows 270 to 299 and leaves row 269 white.
  dc.FillRect({0, 0, 1000, 100}, 0);
  EXPECT_TRUE(Inked(image, 0, 299));
  EXPECT_TRUE(Inked(image, 399, 270));
  EXPECT_FALSE(Inked(image, 0, 269));
}

TEST(DCTest, IsotropicMappingKeepsTheSmallerScaleOnBothAxes) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  PainterDC dc(painter);
  dc.SetMapMode(MapMode::kIsotropic);
  dc.SetWindowExt({1000, 1000});
  dc.SetViewportExt({400, -300});
  // The request gives scales of 0.4 and 0.3; the smaller is used for both axes, so the width
  // shrinks to 300 while the sign of the height is kept. The next request starts afresh: 0.2 and
  // 0.6 give 200 by 200.
  EXPECT_EQ(dc.GetViewportExt(), (Size{300, -300}));
  dc.SetViewportExt({200, 600});
  EXPECT_EQ(dc.GetViewportExt(), (Size{200, 200}));
}

TEST(DCTest, ExtentsAreRefusedInTextModeOrWhenZero) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  PainterDC dc(painter);
  EXPECT_FALSE(dc.SetWindowExt({10, 10}));
  dc.SetMapMode(MapMode::kAnisotropic);
  EXPECT_FALSE(dc.SetViewportExt({0, 10}));
  EXPECT_TRUE(dc.SetWindowExt({10, 20}));
  // The refused extent has changed nothing, not even its valid half, so the viewport is still 1 by
  // 1.
  EXPECT_EQ(dc.GetViewportExt(), (Size{1, 1}));
  dc.SetMapMode(MapMode::kText);
  dc.SetWindowOrg({5, 5});
  // Text mode ignores the window extent of 10 by 20 set before and only subtracts the origin: 7 -
  // 5 and 9 - 5.
  EXPECT_EQ(dc.LPtoDP(Point{7, 9}), (Point{2, 4}));
}

TEST(DCTest, FontHeightsAreLogicalCharacterOrCellHeights) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  PainterDC dc(painter);
  dc.SelectFont(Arial(-20));
  const TextMetrics character = dc.GetTextMetrics();
  EXPECT_EQ(character.height, character.ascent + character.descent);
  // A height of -20 leaves out the internal leading, so the full cell is taller than 20. The
  // positive height below covers the whole cell.
  EXPECT_EQ(character.height - character.internalLeading, 20);
  EXPECT_GT(character.internalLeading, 0);
  EXPECT_GT(character.maxCharWidth, character.aveCharWidth);
  dc.SelectFont(Arial(20));
  EXPECT_NEAR(dc.GetTextMetrics().height, 20, 1);

  // The same logical font on a page twice as fine has the same logical metrics.
  dc.SetMapMode(MapMode::kAnisotropic);
  // Two device pixels per logical unit: the font is drawn twice as large, but its metrics are
  // reported in logical units and so agree to within rounding. The negative viewport height must
  // not turn them negative.
  dc.SetWindowExt({100, 100});
  dc.SetViewportExt({200, -200});
  dc.SelectFont(Arial(-20));
  const TextMetrics scaled = dc.GetTextMetrics();
  EXPECT_NEAR(scaled.height, character.height, 1);
  EXPECT_NEAR(dc.GetTextExtent("Beam").cx, 2 * dc.GetTextExtent("Be").cx, 2);
  EXPECT_EQ(dc.GetTextExtent("").cx, 0);
}

}  // namespace
}  // namespace zefa::ui
