/*
 * Checks text markup, where '$' switches raised text and '~' lowered text, along with nuclide
 * labels, small drawing helpers and the printing of a dialog's layout. Each test draws on a
 * RecordingDC and compares its log of calls, so positions, fonts and order are exact strings.
 * Widths are measured on such a DC instead of being written down, because they depend on the
 * installed fonts. Rewording a log line in RecordingDC breaks the expectations here.
 */
#include "platform/ui/markup_text.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "platform/ui/fonts.h"
#include "platform/ui/recording_dc.h"

namespace zefa {
namespace {

using Lines = std::vector<std::string>;
using ui::FontSpec;
using ui::RecordingDC;

// Sets the height alone and relies on Arial being the default face of FontSpec, as the expected
// log lines show.
FontSpec Arial(int height) {
  FontSpec font;
  font.height = height;
  return font;
}

// SelectFont returns the font it replaces, which is put back after measuring. Measuring leaves no
// line in the log, so it can be done on the DC under test.
int Width(ui::DC& dc, const FontSpec& font, std::string_view text) {
  const FontSpec kept = dc.SelectFont(font);
  const int width = dc.GetTextExtent(text).cx;
  dc.SelectFont(kept);
  return width;
}

std::string Out(int x, int y, const std::string& text, int height) {
  return "TextOut " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\" Arial " +
         std::to_string(height);
}

TEST(DrawMarkupTextTest, DollarsRaiseTextInTheSmallFontAndAddNoWidth) {
  RecordingDC dc;
  const FontSpec kept = Arial(-11);
  dc.SelectFont(kept);
  // An alignment and a font unlike those used for drawing are set first, so the last two checks
  // can show that both are restored.
  dc.SetTextAlign(ui::TextAlign::kRight);
  const FontSpec base = Arial(20);
  const int w12 = Width(dc, Arial(15), "12");
  const int end = DrawMarkupText(dc, 100, 50, "$12$C", base, ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
  // The small font is 15 high; raised text sits 0.07 x 15 higher, truncated. Each run is drawn at once.
  EXPECT_EQ(dc.Calls(), (Lines{Out(100, 48, "12", 15), Out(100 + w12, 50, "C", 20)}));
  // The returned end counts the two runs and nothing for the dollars.
  EXPECT_EQ(end, 100 + w12 + Width(dc, base, "C"));
  EXPECT_EQ(dc.CurrentFont(), kept);
  // SetTextAlign returns the previous alignment, which makes this call a way of reading it.
  EXPECT_EQ(dc.SetTextAlign(ui::TextAlign::kLeft), ui::TextAlign::kRight);
}

// Only the y of each run is compared, which shows its level. In "~~$$x" each pair opens and closes
// with nothing between, so one run at the base level remains.
TEST(DrawMarkupTextTest, MarkupSwitchesLevelsAsTheTextSays) {
  struct Case {
    std::string text;
    std::vector<int> ys;  // of the drawn runs; base y 100, base height 20, small height 15
  };
  // Raised: 100 - 1.05 -> 98; lowered: 100 + 6 -> 106.
  const Case cases[] = {
      {"a$bc", {100, 98}},           // a text ending inside a superscript draws the rest raised
      {"a~bc", {100, 106}},          // an unmatched '~' lowers the rest
      {"~a$b$c", {106, 98, 100}},    // '$' inside a subscript switches directly to superscript
      {"$a~b~c$d", {98, 106, 100, 98}},  // '~' inside a superscript lowers
      {"~~$$x", {100}},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    DrawMarkupText(dc, 0, 100, c.text, Arial(20), ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
    std::vector<int> ys;
    for (const std::string& line : dc.Calls()) {
      int x = 0;
      int y = 0;
      if (std::sscanf(line.c_str(), "TextOut %d %d", &x, &y) == 2) ys.push_back(y);
    }
    EXPECT_EQ(ys, c.ys) << c.text;
  }
}

TEST(DrawMarkupTextTest, AlignmentPlacesTheTextAndGivesItsRightEnd) {
  struct Case {
    ui::TextAlign align;
    int start;
    int end;
  };
  RecordingDC probe;
  const int width = Width(probe, Arial(20), "Bq");
  // Centring halves the width with integer division on both sides: a width of 25 at 200 would run
  // from 188 to 212, one less than the full width. Right alignment returns the anchor itself.
  const Case cases[] = {
      {ui::TextAlign::kLeft, 200, 200 + width},
      {ui::TextAlign::kCenter, 200 - width / 2, 200 + width / 2},
      {ui::TextAlign::kRight, 200 - width, 200},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    EXPECT_EQ(DrawMarkupText(dc, 200, 0, "Bq", Arial(20), c.align, MarkupClip::kNone, nullptr), c.end);
    EXPECT_EQ(dc.Calls().at(0), Out(c.start, 0, "Bq", 20));
  }
}

TEST(DrawMarkupTextTest, WithYUpRaisedTextMovesToLargerY) {
  RecordingDC dc;
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  dc.SetWindowExt({1000, 1000});
  // The negative y extent makes y grow upwards, so raising text has to add to y here.
  dc.SetViewportExt({400, -300});
  DrawMarkupText(dc, 0, 500, "$a$~b", Arial(100), ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
  // Raised: 500 + 0.07 x 75 -> 505; lowered: 500 - 0.3 x 100 = 470; both in the small font.
  ASSERT_EQ(dc.Calls().size(), 2u);
  EXPECT_EQ(dc.Calls()[0].rfind("TextOut 0 505 \"a\" Arial 75", 0), 0u) << dc.Calls()[0];
  // The x is left out of the comparison because it depends on the measured width of "a".
  EXPECT_NE(dc.Calls()[1].find(" 470 \"b\" Arial 75"), std::string::npos) << dc.Calls()[1];
}

TEST(DrawMarkupTextTest, ClipModesDrawOnlyWhatLiesInsideTheRectangle) {
  // A plot's page: y up, the rectangle's top above its bottom; the viewport's y extent is -300,
  // so a character at y is inside vertically when bottom < y + 300 and y < top.
  const ui::Rect clip{0, 1000, 1000, 0};
  struct Case {
    MarkupClip mode;
    int x;
    std::size_t drawn;
    bool byCharacter;  // measured and drawn character by character, else as one run
  };
  RecordingDC probe;
  probe.SetMapMode(ui::MapMode::kAnisotropic);
  probe.SetWindowExt({1000, 1000});
  probe.SetViewportExt({400, -300});
  const int letter = Width(probe, Arial(100), "M");
  const int inside = 10;
  // Two letters end at 999, inside the right edge of 1000, and the third crosses it. With y at 500
  // the vertical condition holds in each case, so x alone decides.
  const int straddling = 999 - 2 * letter;  // the first two letters end just inside the right edge
  const Case cases[] = {
      {MarkupClip::kNone, straddling, 1, false},
      {MarkupClip::kEachCharacter, straddling, 2, true},
      {MarkupClip::kWholeText, straddling, 0, false},
      {MarkupClip::kWholeText, inside, 1, false},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    dc.SetMapMode(ui::MapMode::kAnisotropic);
    dc.SetWindowExt({1000, 1000});
    dc.SetViewportExt({400, -300});
    const int end = DrawMarkupText(dc, c.x, 500, "MMMM", Arial(100), ui::TextAlign::kLeft, c.mode, &clip);
    // The returned end covers all four letters even when some or all are not drawn. Letters
    // measured singly can add up to a different width than the whole run, hence the two formulas.
    const int width = c.byCharacter ? 4 * letter : Width(probe, Arial(100), "MMMM");
    EXPECT_EQ(end, c.x + width) << static_cast<int>(c.mode) << " at " << c.x;
    EXPECT_EQ(dc.Calls().size(), c.drawn) << static_cast<int>(c.mode) << " at " << c.x;
    // MarkupTextFits has to agree with what kWholeText really draws, so callers can ask
    // beforehand.
    if (c.mode == MarkupClip::kWholeText) {
      EXPECT_EQ(MarkupTextFits(dc, c.x, 500, "MMMM", Arial(100), ui::TextAlign::kLeft, clip), c.drawn == 1) << c.x;
    }
  }
  RecordingDC unclipped;
  // x = 5000 is far outside the rectangle used above, yet the text is drawn.
  DrawMarkupText(unclipped, 5000, 500, "MM", Arial(100), ui::TextAlign::kLeft, MarkupClip::kWholeText, nullptr);
  EXPECT_EQ(unclipped.Calls().size(), 1u) << "without a rectangle nothing is clipped";
}

TEST(DrawNuclideLabelTest, SplitsMassSymbolAndSuffix) {
  struct Case {
    std::string label;
    std::string mass;
    std::string symbol;
    std::string suffix;
  };
  // In "12C6+" the digit ends the symbol, while with mass 290 it stays in it; 250 itself still
  // follows the first rule. The last case shows the suffix cut to 8 characters.
  const Case cases[] = {
      {"132Sn", "132", "Sn", ""},
      {"12C6+", "12", "C", "6+"},
      {"250Cf", "250", "Cf", ""},
      {"290E15+", "290", "E1", "5+"},  // above 250 the symbol may hold a digit
      {"1n", "1", "n", ""},
      {"4He2+abcdefghij", "4", "He", "2+abcdef"},
  };
  const FontSpec symbolFont = ui::SharedFontSpec(ui::SharedFont::kTitle);
  const FontSpec labelFont = ui::SharedFontSpec(ui::SharedFont::kSmallBold);
  for (const Case& c : cases) {
    RecordingDC dc;
    dc.SelectFont(symbolFont);
    // Mass and suffix sit higher by a tenth of the symbol font's height, truncated: a height of 16
    // would give 38. The symbol font must be selected before the metrics are read.
    const int raised = static_cast<int>(40 - 0.1 * dc.GetTextMetrics().height);
    const int massWidth = Width(dc, labelFont, c.mass);
    const int symbolWidth = Width(dc, symbolFont, c.symbol);
    const auto out = [](int x, int y, const std::string& text, const FontSpec& font) {
      return "TextOut " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\" " + font.face + " " +
             std::to_string(font.height) + " bold";
    };
    Lines expected = {out(10, raised, c.mass, labelFont), out(10 + massWidth, 40, c.symbol, symbolFont)};
    // An empty suffix leaves no call in the log, not an empty TextOut.
    if (!c.suffix.empty()) expected.push_back(out(10 + massWidth + symbolWidth, raised, c.suffix, labelFont));
    DrawNuclideLabel(dc, 10, 40, c.label);
    EXPECT_EQ(dc.Calls(), expected) << c.label;
    EXPECT_EQ(dc.CurrentFont(), symbolFont);
  }
}

TEST(MarkupHelpersTest, RectanglesKeepThePenAndBrush) {
  RecordingDC dc;
  // Takes a width and a height, so 5, 6, 10, 4 is logged with the edges 15 and 10; FillRectColour
  // below takes edges directly.
  FillRectXYWH(dc, 5, 6, 10, 4, ui::Rgb(255, 0, 0));
  FillRectColour(dc, {1, 2, 3, 4}, ui::Rgb(0, 0, 255));
  DrawFilledRectangle(dc, {0, 0, 8, 8}, ui::Rgb(0, 255, 0), ui::Rgb(0, 0, 255));
  // Drawn to show that the blue pen and green brush are gone again: this rectangle is logged with
  // black and white.
  dc.Rectangle({0, 0, 2, 2});
  EXPECT_EQ(dc.Calls(), (Lines{"FillRect 5 6 15 10 #ff0000", "FillRect 1 2 3 4 #0000ff", "Pen #0000ff 1 solid",
                               "Brush #00ff00", "Rectangle 0 0 8 8", "Pen #000000 1 solid", "Brush #ffffff",
                               "Rectangle 0 0 2 2"}));
}

TEST(MarkupHelpersTest, ClampPointToRectMovesOntoTheNearestPixelInside) {
  struct Case {
    ui::Point point;
    ui::Point clamped;
    bool moved;
  };
  // The right and bottom edges lie outside, so (30, 40) moves to (29, 39). The result tells
  // whether the point had to move.
  const ui::Rect rect{10, 20, 30, 40};
  for (const Case& c : {Case{{15, 25}, {15, 25}, false}, Case{{5, 25}, {10, 25}, true},
                        Case{{30, 40}, {29, 39}, true}, Case{{-100, 100}, {10, 39}, true}}) {
    ui::Point p = c.point;
    EXPECT_EQ(ClampPointToRect(rect, p), c.moved) << c.point.x << "," << c.point.y;
    EXPECT_EQ(p, c.clamped) << c.point.x << "," << c.point.y;
  }
}

TEST(MarkupHelpersTest, ViewportExtentAndMarkupAdjustCount) {
  RecordingDC dc;
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  dc.SetViewportExt({400, -300});
  ui::Size extent;
  EXPECT_TRUE(GetViewportExtent(dc, extent));
  EXPECT_EQ(extent, (ui::Size{400, -300}));

  struct Case {
    std::string text;
    int count;
  };
  // Each '$' counts one, and the values fit one more for every three spaces: the first text has
  // two dollars and seven spaces, 2 + 2 = 4, and the single space in "a b" adds nothing.
  for (const Case& c : {Case{"$a$ b c d e f g h", 4}, Case{"", 0}, Case{"a b", 0}, Case{"$$$", 3},
                        Case{"      ", 2}}) {
    EXPECT_EQ(MarkupAdjustCount(c.text), c.count) << '"' << c.text << '"';
  }
}

TEST(PrintDialogLayoutTest, DrawsTheTextsAtTheirPlacesAndOutlinesTheFrames) {
  QWidget dialog;
  dialog.resize(300, 200);
  auto* label = new QLabel("Z$2$ rate", &dialog);
  label->setProperty("id", 101);
  label->setGeometry(10, 12, 80, 16);
  auto* group = new QGroupBox("Beam", &dialog);
  group->setProperty("id", 201);
  group->setGeometry(5, 40, 200, 100);
  // The edit is a child of the group, so its place in the dialog is the sum of both offsets: 5 +
  // 20 = 25 and 40 + 30 = 70.
  auto* edit = new QLineEdit(QString(70, 'x'), group);
  edit->setProperty("id", 102);
  edit->setGeometry(20, 30, 60, 20);
  // No widget has the id 999; it must be skipped without any output.
  const int texts[] = {101, 999};
  const int moreTexts[] = {102};
  const int frames[] = {201, 102};

  RecordingDC dc;
  PrintDialogLayout(dialog, dc, texts, moreTexts, frames, {});

  Lines outs;
  Lines shapes;
  // Texts and shapes are separated, so their order relative to each other is not checked, only the
  // order within each kind.
  for (const std::string& line : dc.Calls()) (line.rfind("TextOut", 0) == 0 ? outs : shapes).push_back(line);
  ASSERT_EQ(outs.size(), 4u);  // "Z", "2" raised, " rate"; 60 of the edit's 70 characters
  EXPECT_EQ(outs[0], "TextOut 10 12 \"Z\" MS Sans Serif -9");
  EXPECT_EQ(outs[1].rfind("TextOut ", 0), 0u);
  // The raised "2" uses three quarters of the height: -9 x 0.75 is -6.75, truncated to -6.
  EXPECT_NE(outs[1].find("\"2\" MS Sans Serif -6"), std::string::npos) << outs[1];
  EXPECT_NE(outs[2].find("\" rate\" MS Sans Serif -9"), std::string::npos) << outs[2];
  EXPECT_EQ(outs[3], "TextOut 25 70 \"" + std::string(60, 'x') + "\" MS Sans Serif -9");
  // The first two rectangles are the listed frames in dialog coordinates. The last encloses them
  // from the origin, 2 beyond the largest right and bottom edges: 205 + 2 and 140 + 2.
  EXPECT_EQ(shapes, (Lines{"Brush null", "Rectangle 5 40 205 140", "Rectangle 25 70 85 90", "Rectangle 0 0 207 142"}));
  // Frames are drawn with a null brush to leave their inside untouched; afterwards the default
  // brush is selected again.
  EXPECT_EQ(dc.CurrentBrush(), ui::Brush{});
}

}  // namespace
}  // namespace zefa
