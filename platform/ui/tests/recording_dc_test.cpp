/*
 * Checks the text log that a RecordingDC writes in place of drawing, and that it measures text as
 * a PainterDC does. Drawing calls become one line each. Pen, brush, background mode and alignment
 * get a line only ahead of a drawing that uses them and only after a change, and moves follow a
 * similar rule, so the expected lists are shorter than the calls made.
 */
#include "platform/ui/recording_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/painter_dc.h"

namespace zefa::ui {
namespace {

using Lines = std::vector<std::string>;

TEST(RecordingDCTest, RecordsEachCallWithTheStateItUsesWhenThatChanged) {
  RecordingDC dc;
  dc.MoveTo({5, 5});
  dc.LineTo({10, 20});
  // Starts where the line before ended, so no move is logged between them.
  dc.LineTo({30, 20});
  dc.SelectPen({Rgb(0, 0, 255), 2, PenStyle::kDash});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle({0, 0, 10, 5});
  dc.Ellipse({1, 1, 4, 4});
  // A negative sweep runs clockwise: from (70, 50) to (50, 70). The next line goes on from there
  // without a logged move.
  dc.AngleArc({50, 50}, 20, 0, -90);
  dc.LineTo({60, 70});
  FontSpec font;
  font.height = -8;
  font.weight = 700;
  font.escapement = 900;
  // The font gets no line of its own but is repeated in each TextOut entry, with weight 700 as
  // "bold" and the escapement as "turned 900".
  dc.SelectFont(font);
  dc.SetBkMode(BackgroundMode::kTransparent);
  dc.SetTextAlign(TextAlign::kCenter);
  dc.TextOut({5, 0}, "12");
  dc.TextOut({5, 9}, "C");
  dc.FillRect({0, 0, 2, 2}, Rgb(255, 0, 0));
  dc.SetPixel({3, 4}, 0);
  dc.Polygon({{0, 0}, {10, 0}, {5, 8}});
  dc.StretchImage(QImage(16, 8, QImage::Format_RGB32), {0, 0, 32, 16});
  dc.IntersectClipRect({0, 0, 10, 5});
  dc.ClearClip();
  EXPECT_EQ(dc.Calls(), (Lines{"MoveTo 5 5",
                               "LineTo 10 20",
                               "LineTo 30 20",
                               "Pen #0000ff 2 dash",
                               "Brush null",
                               "Rectangle 0 0 10 5",
                               "Ellipse 1 1 4 4",
                               "AngleArc 50 50 20 0 -90",
                               "LineTo 60 70",
                               "BkMode transparent",
                               "TextAlign center",
                               "TextOut 5 0 \"12\" Arial -8 bold turned 900",
                               "TextOut 5 9 \"C\" Arial -8 bold turned 900",
                               "FillRect 0 0 2 2 #ff0000",
                               "SetPixel 3 4 #000000",
                               "Polygon 0,0 10,0 5,8",
                               "StretchImage 16x8 0 0 32 16",
                               "IntersectClipRect 0 0 10 5",
                               "ClearClip"}));
  // The text, fills, polygon and image after the last line leave the current point alone.
  EXPECT_EQ(dc.CurrentPosition(), (Point{60, 70}));
}

TEST(RecordingDCTest, AMoveBetweenDrawingsIsRecordedBeforeTheNextLine) {
  RecordingDC dc;
  // A new context starts at 0 0, so this line needs no move before it.
  dc.LineTo({10, 0});
  dc.MoveTo({0, 5});
  // Angle -90 points down the screen, so the arc begins at (0, 5), just where the move went, and
  // ends at (0, -5).
  dc.AngleArc({0, 0}, 5, -90, 180);
  dc.LineTo({0, 0});
  EXPECT_EQ(dc.Calls(), (Lines{"LineTo 10 0", "MoveTo 0 5", "AngleArc 0 0 5 -90 180", "LineTo 0 0"}));
}

TEST(RecordingDCTest, MetricsAreThoseOfThePainterContext) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  PainterDC painted(painter);
  RecordingDC recorded;
  FontSpec font;
  font.face = "Times";
  font.height = -13;
  // The casts give the list one element type, so both contexts get the very same font.
  for (DC* dc : {static_cast<DC*>(&painted), static_cast<DC*>(&recorded)}) dc->SelectFont(font);
  EXPECT_EQ(recorded.GetTextExtent("Z = 82"), painted.GetTextExtent("Z = 82"));
  EXPECT_EQ(recorded.GetTextMetrics().height, painted.GetTextMetrics().height);
  EXPECT_EQ(recorded.GetTextMetrics().aveCharWidth, painted.GetTextMetrics().aveCharWidth);
}

}  // namespace
}  // namespace zefa::ui
