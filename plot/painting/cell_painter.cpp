// TMyPlot::DrawChartCells: the cells of chart plots (modes 25 and 35) with
// their labels and values, the chart background and the chart marks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "plot/chart_axes.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "platform/ui/markup_text.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

// Text size factors by size index + 3 (index -3..6).
constexpr std::array<double, 10> kTextSizes = {0.07, 0.12, 0.18, 0.24, 0.30, 0.36, 0.42, 0.50, 0.60, 0.75};

// Index -3 picks 0.07, index 0 picks 0.24 and index 6 picks 0.75; an index outside that range
// takes the nearest end of the table.
double TextSize(int index) { return kTextSizes[std::clamp(index + 3, 0, 9)]; }

// The font of one text group for cells of the largest width and height W, H.
ui::FontSpec GroupFont(const PlotLabelStyle& style, int W, int H, int widthDivisor) {
  ui::FontSpec font;
  font.face = "Arial";
  // At H = 400 and height index 0 this gives 400 * 0.24 = 96. The lower bound of 1 keeps the
  // height positive when there are no cells and H is 0.
  font.height = std::max(1, static_cast<int>(H * TextSize(style.height)));
  // The width factor applies to the font height, not to the cell. A height of 96 with width index
  // 0 gives 23, which a cell width of 160 and a divisor of 8 then limits to 20.
  font.width = std::min(static_cast<int>(font.height * TextSize(style.width)), W / widthDivisor);
  if (font.width < 2) font.width = 1;
  font.weight = style.bold ? 700 : 400;
  font.italic = style.italic != 0;
  font.underline = style.underline != 0;
  return font;
}

// Mirrors each channel, so (255, 167, 0) becomes (0, 88, 255).
ui::Colour Inverse(ui::Colour c) { return ui::Rgb(255 - ui::Red(c), 255 - ui::Green(c), 255 - ui::Blue(c)); }

// A half-life in seconds as "%.2f" in its unit.
std::string HalfLifeText(double seconds, bool showUnit) {
  // Both marker values are compared before the conversion, so they don't reach the number format,
  // and they carry no unit even with showUnit set.
  if (seconds == kHalfLifeBelowRange) return "< 1";
  if (seconds == kAbsentValue) return " ";
  double value = 0;
  const char* unit = HalfLifeInUnits(seconds, value);
  std::string text = Format("%.2f", value);
  // Trimming comes before the unit is added, so it sees the number alone.
  TrimNumberText(text);
  if (showUnit) text += std::string(" ") + unit;
  return text;
}

// Draws a text centred at x with its top at y, leaving out characters outside
// the clip: a text without markup that lies wholly inside goes out in one
// call, anything else character by character.
void DrawCellText(ui::DC& dc, int x, int y, const std::string& text, const ui::FontSpec& font, const ui::Rect& clip) {
  if (text.find_first_of("$~") == std::string::npos) {
    dc.SelectFont(font);
    const ui::Size size = dc.GetTextExtent(text);
    // Logical y grows upwards, so the text reaches from y down to y - cy. The comparisons are
    // strict: a text that touches the clip edge takes the character by character route below.
    if (x - size.cx / 2 > clip.left && x + size.cx / 2 < clip.right && y < clip.top && y - size.cy > clip.bottom) {
      dc.SetTextAlign(ui::TextAlign::kCenter);
      dc.TextOut({x, y}, text);
      return;
    }
  }
  DrawMarkupText(dc, x, y, text, font, ui::TextAlign::kCenter, MarkupClip::kEachCharacter, &clip);
}

}  // namespace

// Works in two passes over the cells: the first measures them, so that one label font and one
// value font can serve the whole chart, and the second fills each cell and writes its text. The
// background goes beneath the cells and the marks go on top.
void TMyPlot::DrawChartCells(ui::DC& dc) {
  const SavedDcState saved(dc);
  if (mode_ == kPlotClassChart && !reloadFile_.empty()) ReadChartTableFile(reloadFile_);
  // The legend stands beside the frame, so it has to be drawn before the clip to the inner frame
  // is set.
  DrawColourLegend(dc);
  const PlotRect& in = inner_;
  const ui::Rect clip{in.left, in.top, in.right, in.bottom};
  dc.IntersectClipRect(clip);

  // Scales a cell about its centre. The upper data edge becomes the rectangle's top, since logical
  // y grows upwards.
  const auto cellRect = [&](const PlotCell& c, double scale) {
    return ui::Rect{DataToX(c.x - c.xHalf * scale), DataToY(c.y + c.yHalf * scale), DataToX(c.x + c.xHalf * scale),
                    DataToY(c.y - c.yHalf * scale)};
  };
  // A cell thinner than one logical unit can collapse to equal edges; such a rectangle is neither
  // filled nor labelled.
  const auto positive = [](const ui::Rect& r) { return r.right > r.left && r.top > r.bottom; };
  for (const PlotCell& c : backgroundCells_) {
    const ui::Rect r = cellRect(c, 1);
    if (positive(r)) dc.FillRect(r, gChartBackgroundColour);
  }

  std::vector<ui::Rect> rects;
  rects.reserve(cells_.size());
  int W = 0;
  int H = 0;
  for (const PlotCell& c : cells_) {
    // One rectangle is stored per cell, empty ones too, because the drawing loop looks them up by
    // the cell's index.
    rects.push_back(cellRect(c, 1));
    W = std::max(W, rects.back().right - rects.back().left);
    H = std::max(H, rects.back().top - rects.back().bottom);
  }
  const PlotIdentSettings& id = identSettings_;
  // The divisors limit the character width to an eighth of the widest cell for labels and a tenth
  // for values: 50 and 40 at W = 400.
  const ui::FontSpec labelFont = GroupFont(id.labels, W, H, 8);
  const ui::FontSpec valueFont = GroupFont(id.values, W, H, 10);
  // The difference of two converted points gives the size of a device pixel in logical units, free
  // of any origin offset. The absolute value below allows for an axis that runs the other way.
  const ui::Point origin = dc.DPtoLP(ui::Point{0, 0});
  const ui::Point onePixel = dc.DPtoLP(ui::Point{1, 1});
  const int px = std::max(1, std::abs(onePixel.x - origin.x));
  const int py = std::max(1, std::abs(onePixel.y - origin.y));
  // Text counts as legible when a "W" covers at least 4 by 5 device pixels; with px = 10 it must
  // be 40 logical units wide. The call leaves the tested font selected.
  const auto fits = [&](const ui::FontSpec& font) {
    dc.SelectFont(font);
    const ui::Size w = dc.GetTextExtent("W");
    return w.cx >= 4 * px && w.cy >= 5 * py;
  };
  // Show 0 means regardless of size, 1 means only when legible, and other values hide the text.
  const auto shown = [&](const PlotLabelStyle& style, const ui::FontSpec& font) {
    return style.show == 0 || (style.show == 1 && fits(font));
  };
  const bool labels = shown(id.labels, labelFont);
  const bool values = shown(id.values, valueFont);
  const int classCount = static_cast<int>(colourClasses_.size());

  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const PlotCell& c = cells_[i];
    // The nucleus is looked up only where the class colour or a label needs it. Otherwise the code
    // stays kAbsent.
    int code = kAbsent;
    if (mode_ == kPlotClassChart || labels) {
      // The code packs two numbers as first * 1000 + second, so 50082 splits into 50 and 82
      // further down.
      code = NucleusCodeFromAxes(chartXCode_, chartYCode_, static_cast<int>(std::lround(c.x)),
                                 static_cast<int>(std::lround(c.y)));
    }
    ui::Colour colour = 0;
    int level = 0;
    int levels = 1;
    if (mode_ == kPlotChart) {
      // A cell without a scale, without a level or below the lower threshold is skipped, text
      // included, and leaves the background visible.
      const std::optional<int> n = colourScale_ ? ValueLevel(*colourScale_, c.value) : std::nullopt;
      if (!n || c.value < ZMin()) continue;
      level = *n;
      levels = kColourLevels;
      // In grey with sized rectangles the size already shows the level, so the cells share the
      // last grey.
      colour = colours_ ? colourScale_->scaleColours[level].colour
                        : colourScale_->scaleGreys[sizeRectangles_ ? kColourLevels - 1 : level].colour;
    } else {
      // States count from 1 and classes from 0. An absent nucleus, state 0 or a state beyond the
      // class list gives no cell.
      level = code == kAbsent ? -1 : RateStateAt(code / 1000, code % 1000) - 1;
      if (level < 0 || level >= classCount) continue;
      levels = std::max(1, classCount);
      colour = colourClasses_[level].colour;
    }
    // The added 1 keeps the lowest level visible: with 4 classes, level 0 fills a quarter of the
    // cell's width and height and level 3 the whole cell.
    const ui::Rect r = sizeRectangles_ ? cellRect(c, (level + 1.0) / levels) : rects[i];
    if (positive(r)) {
      if (id.cellBorders) {
        DrawFilledRectangle(dc, r, colour, id.borderColour);
      } else {
        dc.FillRect(r, colour);
      }
    }
    // Text depends on the full cell, not on the shrunken rectangle, and on a centre within the
    // scale. A cell that only reaches into the frame is filled but gets no text.
    if (!(labels || values) || !positive(rects[i]) || !scale_.Contains(c.x, c.y)) continue;

    std::string valueText;
    if (values) {
      if (halfLifePlot_ && id.halfLifeStyle == 1) {
        valueText = HalfLifeText(c.value, id.showUnit);
      } else {
        // On a linear scale 250000 prints as 2.5e+05, 250 as 250.0 and 3.2 as 3.200.
        valueText = Format(zScale_.log || c.value > 1e5 ? "%.1e" : c.value > 10 ? "%.1f" : "%.3f", c.value);
        if (id.showUnit) valueText += " " + unit_;
      }
      // For half-life plots the cell's own label wins over the percentage, and either one replaces
      // the text built above, unit included.
      if (halfLifePlot_ && !c.label.empty()) {
        valueText = c.label;
      } else if (halfLifePlot_ && c.extra > 0) {
        const double e = c.extra;
        // Smaller percentages get more decimals: 100 prints as 100%, 50 as 50.0%, 0.5 as 0.50% and
        // 0.05 as 0.050%.
        valueText = Format(e >= 99.995 ? "%.0f%%" : e > 1 ? "%.1f%%" : e > 0.1 ? "%.2f%%" : e > 0.01 ? "%.3f%%" : "%.1e%%", e);
      } else if (halfLifePlot_ && id.secondStyle == 1 && valueText.size() >= 3 &&
                 valueText.compare(valueText.size() - 3, 3, "sec") == 0) {
        // "12.5 sec" becomes "12.5 s". The length test in the condition keeps size() - 3 from
        // wrapping round on shorter texts.
        valueText.replace(valueText.size() - 3, 3, "s");
      }
    }
    const int cx = DataToX(c.x);
    const int cy = DataToY(c.y);
    const auto draw = [&](const std::string& text, const ui::FontSpec& font, const PlotLabelStyle& style, int y) {
      // Shadow offsets grow with the font but stay at least one device pixel, so they remain
      // visible in small text.
      const int bx = std::max(font.width / 7 + 1, px);
      const int by = std::max(font.height / 12 + 1, py);
      const auto at = [&](double dx, double dy, ui::Colour col) {
        dc.SetTextColour(col);
        DrawCellText(dc, static_cast<int>(cx + dx), static_cast<int>(y + dy), text, font, clip);
      };
      switch (style.colour) {
        case 1:
          at(0, 0, kWhite);
          break;
        case 2:
        case 3:
          // Three copies step down to the right as a shadow, and the text itself must come last to
          // lie on top of them.
          for (const double k : {0.33, 0.66, 1.0}) at(k * bx, -k * by, style.colour == 2 ? kWhite : kBlack);
          at(0, 0, style.colour == 2 ? kBlack : kWhite);
          break;
        case 4:
          at(0, 0, Inverse(colour));
          break;
        case 5:
          // White copies to the upper left and black ones to the lower right give a raised look;
          // the inverse of the cell colour then covers their middle.
          at(-1.7 * bx, 1.7 * by, kWhite);
          at(-1.7 * bx, 0, kWhite);
          at(0, 1.7 * by, kWhite);
          at(1.7 * bx, -1.7 * by, kBlack);
          at(1.7 * bx, 0, kBlack);
          at(0, -1.7 * by, kBlack);
          at(0, 0, Inverse(colour));
          break;
        default:
          at(0, 0, kBlack);
          break;
      }
    };
    if (labels && code != kAbsent) {
      // y is the text's top. A label alone is centred by half its font height; with a value below
      // it, it starts H / 4 above the centre. At H = 240 that is 60, and a vshift of 2 adds 24.
      const int y = cy + (values ? H / 4 : labelFont.height / 2) + id.labels.vshift * H / 20;
      draw(Celement(code / 1000, code % 1000, code / 1000).GetText(10), labelFont, id.labels, y);
    }
    if (values) {
      // Beneath a label the value starts H / 6 under the centre, 40 at H = 240; alone it is
      // centred like a lone label.
      const int y = cy + (labels ? -H / 6 : valueFont.height / 2) + id.values.vshift * H / 20;
      draw(valueText, valueFont, id.values, y);
    }
  }

  // Chart marks: grey circles crossed by both diagonals.
  if (colourScale_) {
    dc.SelectPen({colourScale_->valueGreys[11].colour, 1, ui::PenStyle::kSolid});
    dc.SelectBrush(ui::Brush::Solid(colourScale_->valueGreys[1].colour));
  }
  for (const ChartMark& m : marks_) {
    // The radius is in data units on both axes, so a mark is only round where the two axes have
    // the same scale.
    const ui::Rect r{DataToX(m.x - m.radius), DataToY(m.y + m.radius), DataToX(m.x + m.radius),
                     DataToY(m.y - m.radius)};
    dc.Ellipse(r);
    dc.MoveTo({r.left, r.top});
    dc.LineTo({r.right, r.bottom});
    dc.MoveTo({r.left, r.bottom});
    dc.LineTo({r.right, r.top});
  }
  dc.ClearClip();
}

}  // namespace zefa
