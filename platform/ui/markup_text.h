#pragma once
// Drawing shared by the plots, the chart of nuclides, the result views and the
// printouts: text with a small markup for raised and lowered characters,
// nucleus labels with a raised mass number, filled rectangles, and the
// printout of a dialog's layout.
//
// Markup: '$' switches to superscript, or back to normal when superscript is
// on; '~' does the same for subscript. The markup characters are not drawn.
// Raised and lowered characters use a small font: the base font's height
// x 0.75 and, when it is positive, its width x 0.8.

#include <QWidget>
#include <span>
#include <string_view>

#include "platform/ui/dc.h"

namespace zefa {

enum class MarkupClip {
  kNone = 0,           // draw everything
  kEachCharacter = 1,  // draw each character only when it lies inside the rectangle
  kWholeText = 2,      // draw nothing unless the whole text lies inside, then as kEachCharacter
};

// Draws text with its markup at x (the left end, centre or right end as align
// says) and y (the top of the text), in font and the small font made from it;
// the DC's font and alignment are kept. Without a rectangle nothing is
// clipped. The rectangle's tests are made on its edges as stored, against y
// and y - the viewport's y extent, so they suit a mapping with y up.
// Returns the x of the text's right end, drawn or not.
int DrawMarkupText(ui::DC& dc, int x, int y, std::string_view text, const ui::FontSpec& font, ui::TextAlign align,
                   MarkupClip clip, const ui::Rect* clipRect);
// True when the whole text at x and y lies inside the rectangle, as
// MarkupClip::kWholeText tests it.
bool MarkupTextFits(ui::DC& dc, int x, int y, std::string_view text, const ui::FontSpec& font, ui::TextAlign align,
                    const ui::Rect& clipRect);

// Draws a label such as "132Sn" or "12C6+": up to three leading characters not
// above '9' (the mass) raised in the small label font, then the symbol in the
// symbol font (two characters whatever they are after a mass above 250, else
// up to two not below 'A'), then up to eight more characters raised in the
// small label font. The DC's font is kept.
void DrawNuclideLabel(ui::DC& dc, int x, int y, std::string_view text);

// Fills with the colour; right and bottom exclusive.
void FillRectXYWH(ui::DC& dc, int x, int y, int width, int height, ui::Colour colour);
void FillRectColour(ui::DC& dc, const ui::Rect& rect, ui::Colour colour);
// A rectangle filled with fillColour, outlined by a solid pen of width 1 in
// penColour; the DC's pen and brush are kept.
void DrawFilledRectangle(ui::DC& dc, const ui::Rect& rect, ui::Colour fillColour, ui::Colour penColour);

// Moves the point onto the nearest pixel inside the rectangle; true when it moved.
bool ClampPointToRect(const ui::Rect& rect, ui::Point& point);

// The DC's viewport extent; true on success.
bool GetViewportExtent(const ui::DC& dc, ui::Size& extent);

// The number of '$' plus the number of blanks / 3 in the text.
int MarkupAdjustCount(std::string_view text);

// Draws the texts of the controls named in the text lists at their places in
// the dialog, with DrawMarkupText in "MS Sans Serif" of 10 points at 96/110
// scale, outlines the controls named in the frame lists and finally the whole
// layout. Controls are the dialog's descendants with the property "id"; a
// control's text is its text, title or current text (at most 60 characters).
void PrintDialogLayout(const QWidget& dialog, ui::DC& dc, std::span<const int> texts, std::span<const int> moreTexts,
                       std::span<const int> frames, std::span<const int> moreFrames);

}  // namespace zefa
