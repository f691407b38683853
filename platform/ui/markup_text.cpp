#include "platform/ui/markup_text.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <string>
#include <vector>

#include "platform/system/number_conversion.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"

namespace zefa {
namespace {

enum class Level { kNormal, kRaised, kLowered };

// Keeps the DC's font and alignment, and draws left aligned until it ends.
class LeftAlignedTextScope {
 public:
  explicit LeftAlignedTextScope(ui::DC& dc)
      : dc_(dc), font_(dc.CurrentFont()), align_(dc.SetTextAlign(ui::TextAlign::kLeft)) {}
  ~LeftAlignedTextScope() {
    dc_.SelectFont(font_);
    dc_.SetTextAlign(align_);
  }
  LeftAlignedTextScope(const LeftAlignedTextScope&) = delete;
  LeftAlignedTextScope& operator=(const LeftAlignedTextScope&) = delete;

 private:
  ui::DC& dc_;
  ui::FontSpec font_;
  ui::TextAlign align_;
};

// The byte length of the UTF-8 character the text starts with.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size());
}

// Calls draw(piece, level) for each piece of the text that is drawn, following
// the markup: each run of characters at one level, or each character alone.
template <class Draw>
void ForEachDrawnPiece(std::string_view text, bool eachCharacter, Draw&& draw) {
  const auto drawRun = [&](std::string_view run, Level level) {
    if (!eachCharacter) {
      if (!run.empty()) draw(run, level);
      return;
    }
    for (std::size_t i = 0; i < run.size(); i += CharacterLength(run.substr(i))) {
      draw(run.substr(i, CharacterLength(run.substr(i))), level);
    }
  };
  Level level = Level::kNormal;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$' && text[i] != '~') continue;
    drawRun(text.substr(start, i - start), level);
    const Level switched = text[i] == '$' ? Level::kRaised : Level::kLowered;
    level = level == switched ? Level::kNormal : switched;
    start = i + 1;
  }
  drawRun(text.substr(start), level);
}

ui::FontSpec SmallFont(const ui::FontSpec& base) {
  ui::FontSpec small = base;
  small.height = static_cast<int>(base.height * 0.75);
  if (base.width > 0) small.width = static_cast<int>(base.width * 0.8);
  return small;
}

// Character comparisons as unsigned bytes.
bool NotAbove(char c, char limit) { return static_cast<unsigned char>(c) <= static_cast<unsigned char>(limit); }
bool NotBelow(char c, char limit) { return static_cast<unsigned char>(c) >= static_cast<unsigned char>(limit); }

ui::Rect Extent(const QWidget& dialog, const QWidget& control) {
  const QPoint topLeft = control.mapTo(&dialog, QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), topLeft.x() + control.width(), topLeft.y() + control.height()};
}

// Calls visit(control, extent in the dialog) for each control of the two id lists that the dialog holds.
template <class Visit>
void ForEachControl(const QWidget& dialog, std::span<const int> first, std::span<const int> second, Visit&& visit) {
  for (const std::span<const int> list : {first, second}) {
    for (const int id : list) {
      if (const QWidget* control = ui::FindControlById(dialog, id)) visit(*control, Extent(dialog, *control));
    }
  }
}

}  // namespace

namespace {

// The widths of the pieces of the text as they are drawn, each in its level's
// font (the caller keeps the DC's font).
std::vector<int> PieceWidths(ui::DC& dc, std::string_view text, const ui::FontSpec& font, const ui::FontSpec& small,
                             bool eachCharacter) {
  std::vector<int> widths;
  widths.reserve(text.size());
  ForEachDrawnPiece(text, eachCharacter, [&](std::string_view piece, Level level) {
    dc.SelectFont(level == Level::kNormal ? font : small);
    widths.push_back(dc.GetTextExtent(piece).cx);
  });
  return widths;
}

// The left and right ends of a text of the width at x, aligned as asked.
std::pair<int, int> TextEnds(int x, int width, ui::TextAlign align) {
  if (align == ui::TextAlign::kLeft) return {x, x + width};
  if (align == ui::TextAlign::kCenter) return {x - width / 2, x + width / 2};
  return {x - width, x};
}

// A piece from left to right at y lies inside the rectangle: its edges as
// stored, tested against y and y - the viewport's y extent cy.
bool InsideRect(const ui::Rect& rect, int cy, int left, int right, int y) {
  return rect.left < left && right < rect.right && y < rect.top && rect.bottom < y - cy;
}

}  // namespace

bool MarkupTextFits(ui::DC& dc, int x, int y, std::string_view text, const ui::FontSpec& font, ui::TextAlign align,
                    const ui::Rect& clipRect) {
  const LeftAlignedTextScope scope(dc);
  const std::vector<int> widths = PieceWidths(dc, text, font, SmallFont(font), false);
  const auto [start, end] = TextEnds(x, std::accumulate(widths.begin(), widths.end(), 0), align);
  return InsideRect(clipRect, dc.GetViewportExt().cy, start, end, y);
}

int DrawMarkupText(ui::DC& dc, int x, int y, std::string_view text, const ui::FontSpec& font, ui::TextAlign align,
                   MarkupClip clip, const ui::Rect* clipRect) {
  if (clipRect == nullptr) clip = MarkupClip::kNone;
  const ui::FontSpec small = SmallFont(font);
  const int cy = dc.GetViewportExt().cy;
  // Raised and lowered text moves up the page, whichever way the mapping's y runs;
  // the heights count by their size whatever their sign.
  const double up = cy < 0 ? 1.0 : -1.0;
  const int raisedY = static_cast<int>(y + up * 0.07 * std::abs(small.height));
  const int loweredY = static_cast<int>(y - up * 0.3 * std::abs(font.height));

  const LeftAlignedTextScope scope(dc);
  // Selects the character's font; returns its y.
  const auto selectLevel = [&](Level level) {
    dc.SelectFont(level == Level::kNormal ? font : small);
    return level == Level::kRaised ? raisedY : level == Level::kLowered ? loweredY : y;
  };

  // Text is drawn a run at a time, unless characters are clipped one by one (a
  // whole text that passed its test holds every run of it across).
  const bool eachCharacter = clip == MarkupClip::kEachCharacter;
  const std::vector<int> pieceWidths = PieceWidths(dc, text, font, small, eachCharacter);
  const auto [start, end] = TextEnds(x, std::accumulate(pieceWidths.begin(), pieceWidths.end(), 0), align);
  if (clip == MarkupClip::kWholeText && !InsideRect(*clipRect, cy, start, end, y)) return end;

  int pieceX = start;
  auto nextWidth = pieceWidths.begin();
  ForEachDrawnPiece(text, eachCharacter, [&](std::string_view piece, Level level) {
    const int pieceY = selectLevel(level);
    const int pieceWidth = *nextWidth++;
    if (clip == MarkupClip::kNone || InsideRect(*clipRect, cy, pieceX, pieceX + pieceWidth, pieceY))
      dc.TextOut({pieceX, pieceY}, piece);
    pieceX += pieceWidth;
  });
  return end;
}

void DrawNuclideLabel(ui::DC& dc, int x, int y, std::string_view text) {
  std::size_t massLength = 0;
  while (massLength < std::min<std::size_t>(3, text.size()) && NotAbove(text[massLength], '9')) ++massLength;
  const std::string_view mass = text.substr(0, massLength);
  const std::string_view rest = text.substr(massLength);
  std::size_t symbolLength = 0;
  if (massLength == 3 && TextToLong(mass) > 250) {
    symbolLength = std::min<std::size_t>(2, rest.size());
  } else {
    while (symbolLength < std::min<std::size_t>(2, rest.size()) && NotBelow(rest[symbolLength], 'A')) ++symbolLength;
  }
  const std::string_view symbol = rest.substr(0, symbolLength);
  const std::string_view suffix = rest.substr(symbolLength, 8);

  const LeftAlignedTextScope scope(dc);
  const ui::FontSpec symbolFont = ui::SharedFontSpec(ui::SharedFont::kTitle);
  const ui::FontSpec labelFont = ui::SharedFontSpec(ui::SharedFont::kSmallBold);
  dc.SelectFont(symbolFont);
  const int raisedY = static_cast<int>(y - 0.1 * dc.GetTextMetrics().height);
  // Draws one part in its font at (x, partY) and moves x past it.
  const auto drawPart = [&](std::string_view part, const ui::FontSpec& font, int partY) {
    if (part.empty()) return;
    dc.SelectFont(font);
    dc.TextOut({x, partY}, part);
    x += dc.GetTextExtent(part).cx;
  };
  drawPart(mass, labelFont, raisedY);
  drawPart(symbol, symbolFont, y);
  drawPart(suffix, labelFont, raisedY);
}

void FillRectXYWH(ui::DC& dc, int x, int y, int width, int height, ui::Colour colour) {
  dc.FillRect({x, y, x + width, y + height}, colour);
}

void FillRectColour(ui::DC& dc, const ui::Rect& rect, ui::Colour colour) { dc.FillRect(rect, colour); }

void DrawFilledRectangle(ui::DC& dc, const ui::Rect& rect, ui::Colour fillColour, ui::Colour penColour) {
  const ui::Pen pen = dc.SelectPen({penColour, 1, ui::PenStyle::kSolid});
  const ui::Brush brush = dc.SelectBrush(ui::Brush::Solid(fillColour));
  dc.Rectangle(rect);
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
}

bool ClampPointToRect(const ui::Rect& rect, ui::Point& point) {
  const ui::Point clamped{std::clamp(point.x, rect.left, std::max(rect.left, rect.right - 1)),
                          std::clamp(point.y, rect.top, std::max(rect.top, rect.bottom - 1))};
  const bool moved = clamped != point;
  point = clamped;
  return moved;
}

bool GetViewportExtent(const ui::DC& dc, ui::Size& extent) {
  extent = dc.GetViewportExt();
  return true;
}

int MarkupAdjustCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '$') + std::count(text.begin(), text.end(), ' ') / 3);
}

void PrintDialogLayout(const QWidget& dialog, ui::DC& dc, std::span<const int> texts, std::span<const int> moreTexts,
                       std::span<const int> frames, std::span<const int> moreFrames) {
  ui::FontSpec font;
  font.face = "MS Sans Serif";
  font.height = -ui::MulDiv(10, 96, 110);
  font.weight = 400;
  ForEachControl(dialog, texts, moreTexts, [&](const QWidget& control, const ui::Rect& extent) {
    DrawMarkupText(dc, extent.left, extent.top, ui::ControlText(&control).substr(0, 60), font,
                   ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
  });
  const ui::Brush brush = dc.SelectBrush(ui::Brush::Hollow());
  int right = 0;
  int bottom = 0;
  ForEachControl(dialog, frames, moreFrames, [&](const QWidget&, const ui::Rect& extent) {
    dc.Rectangle(extent);
    right = std::max(right, extent.right);
    bottom = std::max(bottom, extent.bottom);
  });
  dc.Rectangle({0, 0, right + 2, bottom + 2});
  dc.SelectBrush(brush);
}

}  // namespace zefa
