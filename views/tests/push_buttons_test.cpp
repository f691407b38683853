/*
 * Checks the buttons that carry a picture beside their text. LayoutTextGlyph does the geometry on
 * plain rectangles, and a button's LayoutFace uses its state (pushed, hovered, glyphs set) to
 * report what would be drawn and where. Most tests read that Face and so need no painting. The
 * click tests send mouse events and count the commands that arrive at the parent window.
 */
#include "views/push_buttons.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "platform/ui/window.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

// Even gaps share the free width of 100 - 40 - 16 = 44 in thirds: the glyph starts at 14 and the
// text at 29 + 16 = 45. With the glyph at the left edge, the text is centred in what remains, 16 +
// 44 / 2 = 38. A face of 50 is 6 too narrow, so both move out by 3, to -3 and 13. A glyph wider
// than the face is cut to it, and style 0 moves nothing.
TEST(LayoutTextGlyph, PlacesTextAndGlyphByStyle) {
  const ui::Rect face{0, 0, 100, 30};
  const ui::Rect text{0, 0, 40, 14};
  const ui::Rect glyph{0, 0, 16, 16};
  const ui::Rect none{};
  const struct {
    const char* name;
    ui::Rect face, text, glyph;
    int style;
    ui::Rect placedText, placedGlyph;
  } cases[] = {
      {"even gaps", face, text, glyph, kLayoutEvenGaps, {45, 8, 85, 22}, {14, 7, 30, 23}},
      {"glyph left", face, text, glyph, kLayoutGlyphLeft, {38, 8, 78, 22}, {0, 7, 16, 23}},
      {"too narrow", {0, 0, 50, 30}, text, glyph, kLayoutGlyphLeft, {13, 8, 53, 22}, {-3, 7, 13, 23}},
      {"no layout", face, text, glyph, 0, {0, 0, 40, 14}, {0, 0, 16, 16}},
      {"text alone", face, text, none, kLayoutGlyphLeft, {30, 8, 70, 22}, {0, 0, 0, 0}},
      {"large glyph alone", face, none, {0, 0, 120, 20}, kLayoutGlyphLeft, {0, 0, 0, 0}, {0, 5, 100, 25}},
      {"face elsewhere", {10, 5, 110, 35}, text, glyph, kLayoutGlyphLeft, {48, 13, 88, 27}, {10, 12, 26, 28}},
  };
  for (const auto& c : cases) {
    // The layout writes its result into both rectangles, so each case works on copies.
    ui::Rect placedText = c.text;
    ui::Rect placedGlyph = c.glyph;
    LayoutTextGlyph(c.face, placedText, placedGlyph, c.style);
    EXPECT_EQ(placedText, c.placedText) << c.name;
    EXPECT_EQ(placedGlyph, c.placedGlyph) << c.name;
  }
}

QPixmap Square(int size, Qt::GlobalColor colour) {
  QPixmap pixmap(size, size);
  pixmap.fill(colour);
  return pixmap;
}

// A parent window that counts the commands its buttons send.
class CountingWindow : public ui::Window {
 public:
  CountingWindow() {
    resize(300, 100);
    // The buttons below must be made with this id for their clicks to be counted.
    OnCommand(12043, [this] { ++clicks; });
  }
  int clicks = 0;
};

TEST(TMyGlyphButton, WithoutAnUpGlyphDrawsOnlyItsTextCentred) {
  CountingWindow parent;
  TMyGlyphButton button(&parent, 12043, "Print", 0, 0, 125, 25);
  // The up glyph is the one that decides whether a picture is drawn; setting just the focus glyph
  // leaves the face with text alone.
  button.SetGlyph(Square(16, Qt::red), kGlyphFocus);  // not drawn without an up glyph
  const TMyGlyphButton::Face face = button.LayoutFace();
  EXPECT_EQ(face.glyph, nullptr);
  // Measured like a wrapped text in the button's width, with a height too large to limit it.
  const QSize text = button.fontMetrics().boundingRect(QRect(0, 0, 125, 32767), Qt::TextWordWrap, "Print").size();
  EXPECT_EQ(face.textRect.left, (125 - text.width()) / 2);
  EXPECT_EQ(face.textRect.top, (25 - text.height()) / 2);
}

// A glyph of 16 in a face of 40 starts at (40 - 16) / 2 = 12. Pushing moves the up glyph by one
// pixel to 13, which makes the press visible. A down glyph shows the press by itself and stays at
// 12.
TEST(TMyGlyphButton, PushedShiftsTheUpGlyphButNotADownGlyph) {
  CountingWindow parent;
  TMyGlyphButton button(&parent, 12043, "", 0, 0, 40, 40);
  button.SetGlyph(Square(16, Qt::blue), kGlyphUp);
  const TMyGlyphButton::Face up = button.LayoutFace();
  EXPECT_EQ(up.glyphRect, (ui::Rect{12, 12, 28, 28}));
  button.setDown(true);
  const TMyGlyphButton::Face pushed = button.LayoutFace();
  EXPECT_EQ(pushed.glyph, up.glyph);
  EXPECT_EQ(pushed.glyphRect, (ui::Rect{13, 13, 29, 29}));
  button.SetGlyph(Square(16, Qt::green), kGlyphDown);
  const TMyGlyphButton::Face down = button.LayoutFace();
  EXPECT_EQ(down.glyph, &button.PressedGlyph());
  EXPECT_EQ(down.glyphRect, up.glyphRect);
}

TEST(TMyGlyphButton, HoverShowsTheFocusGlyphAndBlueText) {
  CountingWindow parent;
  TMyGlyphButton button(&parent, 12043, "Plot", 0, 0, 80, 30);
  button.SetGlyph(Square(16, Qt::blue), kGlyphUp);
  button.SetGlyph(Square(16, Qt::yellow), kGlyphFocus);
  EXPECT_NE(button.LayoutFace().textColour, ui::Rgb(0, 0, 255));
  // The enter and leave events are sent straight to the button, so the test depends neither on the
  // real pointer nor on a visible window.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&button, &enter);
  const TMyGlyphButton::Face face = button.LayoutFace();
  EXPECT_EQ(face.glyph, &button.FocusGlyph());
  EXPECT_EQ(face.textColour, ui::Rgb(0, 0, 255));
  EXPECT_TRUE(face.focusFrame);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&button, &leave);
  EXPECT_FALSE(button.LayoutFace().focusFrame);
}

TEST(TMyGlyphButton, AReleaseOutsideSendsNoClick) {
  CountingWindow parent;
  parent.show();
  TMyGlyphButton button(&parent, 12043, "Print", 10, 10, 125, 25);
  button.show();
  // Positions are relative to the button, which is 125 by 25, so the release at (200, 60) falls
  // outside. It lifts the button but sends no command.
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_TRUE(button.isDown());
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 60));
  EXPECT_FALSE(button.isDown());
  EXPECT_EQ(parent.clicks, 0);
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(parent.clicks, 1);
  TMyButton plain(&parent, 12043, "Print", 10, 40, 125, 25);
  testing_support::ClickControl(parent, 12043);
  EXPECT_EQ(parent.clicks, 2);
}

// Shows three cases side by side: the default layout, even gaps with a text of two lines, and a
// disabled button without a glyph. Here the glyphs are given by resource number instead of as
// pixmaps.
TEST(TMyGlyphButton, RendersTidily) {
  CountingWindow parent;
  parent.resize(290, 40);
  TMyGlyphButton plot(&parent, 1, "Plot", 5, 5, 90, 30);
  plot.SetGlyph(18593, kGlyphUp);
  TMyGlyphButton even(&parent, 2, "Table of\n Nuclides", 100, 5, 110, 30);
  even.SetGlyph(13397, kGlyphUp);
  even.SetLayoutStyle(kLayoutEvenGaps);
  TMyGlyphButton text(&parent, 3, "Print", 215, 5, 70, 30);
  text.setEnabled(false);
  testing_support::SaveRenderings(parent, "glyph_buttons");
}

}  // namespace
}  // namespace zefa
