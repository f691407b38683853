// TMyPlot::DrawCurves: the curves of the one-dimensional modes, their legend
// and the fit box.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "platform/ui/markup_text.h"
#include "foundation/text_format.h"
#include "plot/curve_sampling.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

constexpr double kLogFloor = 1e-90;  // log axes never draw below it

// The first ten colours of colour mode, in their order.
constexpr std::array<ui::Colour, 10> kCurveColours = {
    ui::Rgb(255, 0, 0),   ui::Rgb(0, 0, 255), ui::Rgb(0, 0, 0),     ui::Rgb(32, 136, 32), ui::Rgb(128, 128, 128),
    ui::Rgb(255, 167, 0), ui::Rgb(255, 0, 255), ui::Rgb(193, 7, 119), ui::Rgb(32, 168, 0), ui::Rgb(0, 0, 8)};
// Ten fixed colours plus thirty chosen from the grid.
constexpr int kCurveColourCount = 40;

// How far apart two colours look ("red-mean" weighted RGB distance, squared).
int ColourDistance2(ui::Colour a, ui::Colour b) {
  // Shifts bind more loosely than products, so each weighted square is divided by 256 as a whole.
  // Black against pure blue gives 767 * 65025 >> 8 = 194820, against pure green 4 * 65025 =
  // 260100. The root is left out because only comparisons are made.
  const int meanRed = (ui::Red(a) + ui::Red(b)) / 2;
  const int dr = ui::Red(a) - ui::Red(b), dg = ui::Green(a) - ui::Green(b), db = ui::Blue(a) - ui::Blue(b);
  return ((512 + meanRed) * dr * dr >> 8) + 4 * dg * dg + ((767 - meanRed) * db * db >> 8);
}

// kCurveColours, then each time the colour of a 5-level RGB grid, dark enough
// for a white page, that lies farthest from every colour taken before.
std::vector<ui::Colour> MakeCurveColours() {
  std::vector<ui::Colour> colours(kCurveColours.begin(), kCurveColours.end());
  constexpr int kLevels[] = {0, 64, 128, 192, 255};
  std::vector<ui::Colour> candidates;
  // The weights add up to 1000, so the limit means a brightness of 170 out of 255. Pure yellow, at
  // 225930, is dropped and pure red, at 76245, stays.
  for (const int r : kLevels)
    for (const int g : kLevels)
      for (const int b : kLevels)
        if (299 * r + 587 * g + 114 * b <= 170000) candidates.push_back(ui::Rgb(r, g, b));
  while (static_cast<int>(colours.size()) < kCurveColourCount) {
    ui::Colour best = candidates.front();
    // Starting at -1 lets the first candidate win at once. Ties keep the earlier grid colour,
    // which makes the sequence the same on each run.
    int bestDistance = -1;
    for (const ui::Colour c : candidates) {
      int nearest = std::numeric_limits<int>::max();
      // A candidate counts by its nearest taken colour. One that is already in the list scores 0
      // and so loses to any colour still unused.
      for (const ui::Colour taken : colours) nearest = std::min(nearest, ColourDistance2(c, taken));
      if (nearest > bestDistance) best = c, bestDistance = nearest;
    }
    colours.push_back(best);
  }
  return colours;
}

// The colour of the curve of nucleus or data set k: distinct for the first
// kCurveColourCount.
ui::Colour CurveColour(int k) {
  // Built on the first call and kept, as the search is too costly to repeat for each curve.
  static const std::vector<ui::Colour> colours = MakeCurveColours();
  // A negative index takes colour 0, and index 40 starts again at colour 0.
  return colours[static_cast<std::size_t>(std::max(k, 0)) % colours.size()];
}

constexpr std::array<ui::PenStyle, 5> kCurveStyles = {ui::PenStyle::kSolid, ui::PenStyle::kDash, ui::PenStyle::kDot,
                                                      ui::PenStyle::kDashDot, ui::PenStyle::kDashDotDot};
constexpr ui::Colour kMonochrome = ui::Rgb(0, 0, 113);

// Points on the frame line itself count as outside.
bool StrictlyInside(const PlotRect& r, ui::Point p) {
  return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

// Lines through points, broken where a point is not drawable: runs of
// drawable points go out as one polyline.
class PolylineBuilder {
 public:
  explicit PolylineBuilder(ui::DC& dc) : dc_(dc) {}
  // The last run goes out when the builder leaves its scope, so the DC must outlive it and still
  // hold the curve's pen at that moment.
  ~PolylineBuilder() { Flush(); }
  // A copy would hold the same run and draw it a second time.
  PolylineBuilder(const PolylineBuilder&) = delete;
  PolylineBuilder& operator=(const PolylineBuilder&) = delete;
  // Ends the current run and begins the next one at p.
  void Move(ui::Point p) {
    Flush();
    run_.push_back(p);
  }
  void Line(ui::Point p) { run_.push_back(p); }
  void Flush() {
    // A lone point draws nothing but still moves the DC's current position.
    if (run_.size() > 1) dc_.Polyline(run_);
    if (!run_.empty()) dc_.MoveTo(run_.back());
    run_.clear();
  }

 private:
  ui::DC& dc_;
  std::vector<ui::Point> run_;
};

// A line clipped to the rectangle; nothing when it lies wholly outside.
void ClippedLine(ui::DC& dc, const PlotRect& r, double x1, double y1, double x2, double y2) {
  // Orders the two limits first, since std::clamp needs the lower one before the upper.
  const auto clamp = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
  if (std::max(x1, x2) < r.left || std::min(x1, x2) > r.right || std::max(y1, y2) < r.bottom ||
      std::min(y1, y2) > r.top) {
    return;
  }
  // Each coordinate is limited on its own, which is exact for horizontal and vertical lines, the
  // only kinds passed in here. A slanted line would change its direction.
  dc.MoveTo({static_cast<int>(clamp(x1, r.left, r.right)), static_cast<int>(clamp(y1, r.bottom, r.top))});
  dc.LineTo({static_cast<int>(clamp(x2, r.left, r.right)), static_cast<int>(clamp(y2, r.bottom, r.top))});
}

}  // namespace

// Draws each curve in up to three stages, chosen by the draw method: a sampled line, then points
// with symbols and error bars, then histogram steps. The legend and the fit box follow, so they
// lie on top of the curves.
void TMyPlot::DrawCurves(ui::DC& dc) {
  const SavedDcState saved(dc);
  // The DC's text colour, for monochrome names (read by setting it back).
  const ui::Colour textColour = dc.SetTextColour(kBlack);
  dc.SetTextColour(textColour);
  const PlotRect& in = inner_;
  // A pen of 20 gives 6, or 7 when printing. The value is cut to a whole number before the user's
  // thickness multiplies it.
  int b = geometry_.pen / 4 + 1;
  if (PlotPrinting()) b = static_cast<int>(b * 1.2);
  b *= lineThickness_;
  const ui::Pen settingPen{kLightRed, 2 * b, ui::PenStyle::kSolid};
  const ui::Pen monoPen{kMonochrome, b, ui::PenStyle::kSolid};
  const ui::FontSpec font = PlotFont(*this, 3);
  dc.SelectFont(font);
  // Ten characters are measured to average the width. d is at least 1 because it divides the name
  // widths below; e is the height of a text line.
  const ui::Size xs = dc.GetTextExtent("XXXXXXXXXX");
  const int d = std::max(1, xs.cx / 10);
  const int e = xs.cy;
  const bool pointCurves = mode_ == kPlotPointCurves;

  // Shared by the drawing loop, the row count and both legends, so that they agree on which curves
  // appear.
  const auto drawn = [](const PlotCurve& c) { return c.weight != kAbsentValue && c.weight != 0 && c.visible; };
  const auto penOf = [&](std::size_t i) {
    if (curves_[i].setting) return settingPen;
    const int k = curves_[i].colourIndex;
    // Five styles repeat over forty colours: curves 0 and 5 are both solid but differ in colour.
    if (colours_) return ui::Pen{CurveColour(k), static_cast<int>(b * 1.2), kCurveStyles[k % 5]};
    return monoPen;
  };
  const auto textOf = [&](std::size_t i) {
    return curves_[i].setting ? kLightRed : colours_ ? CurveColour(curves_[i].colourIndex) : textColour;
  };
  // Log axes also test the data value, because zero and negative numbers have no place on them.
  const auto drawable = [&](double x, double v, ui::Point p) {
    return StrictlyInside(in, p) && !(yLog_ && v < kLogFloor) && !(xLog_ && x < kLogFloor);
  };

  double legendChars = 0;  // the widest name, in characters of width d
  for (std::size_t i = 0; i < curves_.size(); ++i) {
    const PlotCurve& c = curves_[i];
    if (!drawn(c)) continue;
    // A name 240 wide at d = 20 counts as 12 characters, less the correction for its markup.
    legendChars =
        std::max(legendChars, static_cast<double>(dc.GetTextExtent(c.name).cx) / d - MarkupAdjustCount(c.name));
    dc.SelectPen(penOf(i));
    dc.SetTextColour(textOf(i));
    distribution2& curve = *c.curve;
    // n is the last index, not the number of points, hence the loops up to and including n.
    const int n = curve.GetN();

    // The range test relies on the sampled methods standing next to each other in the order of the
    // draw method values.
    if (drawMethod_ >= kDrawTwoPoint && drawMethod_ <= kDrawSpline) {
      // Samples only where the visible range and the curve's own range overlap.
      const double start = std::max(scale_.XLowValue(), curve.LowX());
      const double end = std::min(scale_.XHighValue(), curve.HighX());
      // Log interpolation is used on a log y axis, except for the spline.
      const bool logs = yLog_ && drawMethod_ != kDrawSpline;
      CurveSampler sampler(c, pointCurves);
      PolylineBuilder line(dc);
      bool first = true;
      for (const double x : CurveSampleXs(curve, start, end)) {
        const double v = sampler.At(x, drawMethod_ + 1, logs) * c.weight;
        const ui::Point p{DataToX(x), DataToY(v)};
        // The first sample, and one that can't be drawn, starts a new run, so a curve that leaves
        // the frame ends at its last drawable sample.
        if (!std::exchange(first, false) && drawable(x, v, p)) {
          line.Line(p);
        } else {
          line.Move(p);
        }
      }
    }

    const bool yErrors = errorBars_ && c.yErrors;
    const bool xErrors = errorBars_ && c.xErrors;
    // Error bars in x alone don't open this block; they appear together with symbols or y errors.
    if (symbols_ || drawMethod_ == kDrawSimpleLine || yErrors) {
      PolylineBuilder line(dc);
      bool previous = false;
      const int half = (yErrors ? 3 : 2) * geometry_.pen;
      for (int k = 0; k <= n; ++k) {
        const double x = curve.GetXAt(k);
        const double raw = curve.GetValue(k);
        // An absent value breaks the line instead of being joined across.
        if (raw == kAbsentValue) {
          previous = false;
          continue;
        }
        const double v = raw * c.weight;
        const ui::Point p{DataToX(x), DataToY(v)};
        const bool ok = drawable(x, v, p);
        if (drawMethod_ == kDrawSimpleLine) {
          if (ok && previous) {
            line.Line(p);
          } else {
            line.Move(p);
          }
        }
        // Must be set before the continue below, or points without a symbol would not count as the
        // start of the next segment.
        previous = ok;
        if (!ok || !(symbols_ || yErrors)) continue;
        // Sends out the line up to this point first, so the symbol covers its end. The Move at the
        // end of the loop body starts the next run at the same point.
        line.Flush();
        if (symbols_) {
          // With y errors the squares are white and larger; otherwise they are filled in the pen's
          // colour.
          const ui::Brush old = dc.SelectBrush(ui::Brush::Solid(yErrors ? kWhite : dc.CurrentPen().colour));
          dc.Rectangle({p.x - half, p.y + half, p.x + half, p.y - half});
          dc.SelectBrush(old);
        }
        // The error list may be shorter than the curve, so the index is checked against its own
        // last one. Zero and negative errors draw nothing.
        if (xErrors && k <= c.xErrors->GetN() && c.xErrors->GetValue(k) > 0) {
          const double err = c.xErrors->GetValue(k);
          const int x1 = DataToX(x - err);
          const int x2 = DataToX(x + err);
          // The bar is followed by a cap at either end, 3 units to each side; all three are cut at
          // the frame.
          ClippedLine(dc, in, x1, p.y, x2, p.y);
          ClippedLine(dc, in, x1, p.y - 3, x1, p.y + 3);
          ClippedLine(dc, in, x2, p.y - 3, x2, p.y + 3);
        }
        if (yErrors && k <= c.yErrors->GetN() && c.yErrors->GetValue(k) > 0) {
          const double err = c.yErrors->GetValue(k);
          const int y1 = DataToY(v - err);
          const int y2 = DataToY(v + err);
          ClippedLine(dc, in, p.x, y1, p.x, y2);
          ClippedLine(dc, in, p.x - 3, y1, p.x + 3, y1);
          ClippedLine(dc, in, p.x - 3, y2, p.x + 3, y2);
        }
        dc.MoveTo(p);
        line.Move(p);
      }
    }

    if (drawMethod_ == kDrawHorizontalHistogram || drawMethod_ == kDrawVerticalHistogram) {
      // The horizontal form steps along x, the vertical one along the values; below, a, prev and
      // next stand for whichever is stepped.
      const bool horizontal = drawMethod_ == kDrawHorizontalHistogram;
      double last = 0;
      for (int k = 0; k <= n; ++k) {
        double x = curve.GetXAt(k);
        double v = curve.GetValue(k);
        // An absent value is set just above the frame's bottom. The division undoes the weight,
        // which is multiplied in again on drawing and can't be 0 for a drawn curve.
        if (horizontal && v == kAbsentValue) v = YToAxis(in.bottom + 1) / c.weight;
        if (!horizontal && x == kAbsentValue) x = XToAxis(in.left + 1);
        const double a = horizontal ? x : v;  // along the steps
        const double prev = k > 0 ? (horizontal ? curve.GetXAt(k - 1) : curve.GetValue(k - 1)) : a;
        const double next = k < n ? (horizontal ? curve.GetXAt(k + 1) : curve.GetValue(k + 1)) : a;
        // A step reaches halfway to each neighbour: with 2, 4 and 8 the middle one runs from 3 to
        // 6.
        double lowHalf = (a - prev) / 2;
        double highHalf = (next - a) / 2;
        // The end points have one neighbour and mirror that half. A single point keeps both halves
        // at 0.
        if (k == 0) lowHalf = highHalf;
        if (k == n) highHalf = lowHalf;
        if (horizontal) {
          const double y = DataToY(v * c.weight);
          const double xl = DataToX(x - lowHalf);
          // Joins this step to the previous one at their shared edge. last holds the value before
          // weighting, so the weight is applied here.
          if (k > 0) ClippedLine(dc, in, xl, DataToY(last * c.weight), xl, y);
          ClippedLine(dc, in, xl, y, DataToX(x + highHalf), y);
          last = v;
        } else {
          const double px = DataToX(x);
          const double yl = DataToY((v - lowHalf) * c.weight);
          // The same joint with the axes swapped: last is the previous x, and the connecting line
          // runs horizontally.
          if (k > 0) ClippedLine(dc, in, DataToX(last), yl, px, yl);
          ClippedLine(dc, in, px, yl, px, DataToY((v + highHalf) * c.weight));
          last = x;
        }
      }
    }
  }

  // Legend.
  const bool printing = PlotPrinting();
  // y is the top of the name, which must lie wholly within the frame; for centred text half the
  // width is taken off x first.
  const auto nameFits = [&](int x, int y, const std::string& name, ui::TextAlign align) {
    const int w = dc.GetTextExtent(name).cx;
    const int left = align == ui::TextAlign::kCenter ? x - w / 2 : x;
    return left >= in.left && left + w <= in.right && y <= in.top && y - e >= in.bottom;
  };
  if (legendMode_ == kLegendBox) {
    const int visible = static_cast<int>(std::count_if(curves_.begin(), curves_.end(), drawn));
    // Adds room for the line sample and margins to the widest name: 12 characters at d = 20 give
    // about 404. The frame's width limits the result.
    const int s = std::min(static_cast<int>((legendChars + 3 + 5.2) * d), in.Width() - 4);
    // A row holds its name and, above it, the raised part of its mass numbers;
    // rows start 30 below the box's top and the box ends 10 below the last one.
    const int pitch = e + e / 8;
    // Four rows of pitch 90 give a height of 4 * 90 + 40 = 400.
    const PlotRect box{in.right - s, in.top - 15, in.right - 10, in.top - visible * pitch - 55};
    dc.SelectPen({kLightBlue, 1, ui::PenStyle::kSolid});
    dc.SelectBrush(ui::Brush::Solid(kWhite));
    dc.Rectangle({box.left, box.top, box.right, box.bottom});
    int row = 0;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
      if (!drawn(curves_[i])) continue;
      // row counts only the curves drawn, so hidden ones leave no empty row.
      const int y = box.top - 30 - row++ * pitch - (pitch - e);
      const int x0 = box.left + d / 2;
      dc.SelectPen(penOf(i));
      // The sample runs at half the text height and is three characters long; the name starts half
      // a character after it.
      dc.MoveTo({x0, y - e / 2});
      dc.LineTo({x0 + 3 * d, y - e / 2});
      dc.SetTextColour(printing ? kBlack : textOf(i));
      const int x = x0 + 7 * d / 2;
      // A name that doesn't fit is left out, but its line sample stays.
      if (nameFits(x, y, curves_[i].name, ui::TextAlign::kLeft)) {
        DrawMarkupText(dc, x, y, curves_[i].name, font, ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
      }
    }
  } else if (legendMode_ == kLegendAtCurves) {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
      const PlotCurve& c = curves_[i];
      if (!drawn(c)) continue;
      const int top = c.curve->IndexOfMax();
      // Places the name's top one font height and 2 units above the maximum, so its foot clears
      // the curve.
      const int y = DataToY(c.curve->GetValue(top) * c.weight) + font.height + 2;
      const int x = DataToX(c.curve->GetXAt(top));
      // Curves whose peak label would leave the frame go without a name.
      if (y <= in.bottom + 2 || y > in.top || !nameFits(x, y, c.name, ui::TextAlign::kCenter)) continue;
      dc.SetTextColour(printing ? kBlack : textOf(i));
      DrawMarkupText(dc, x, y, c.name, font, ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
    }
  }

  // Fit box.
  if (fitBox_.almostCount != 0) {
    const int R = in.right;
    const int B = in.bottom;
    const int w = 30 * d + 8;
    // The middle between the box's left edge R - w and its right edge R - 1; R = 9000 and w = 608
    // give 8695.
    const int K = (2 * R - w - 1) / 2;
    dc.SelectPen({kBlack, 1, ui::PenStyle::kSolid});
    // A hollow brush lets the curves show through the box.
    dc.SelectBrush(ui::Brush::Hollow());
    // Five text rows above the frame's bottom: the title, the column heads and three rows of
    // figures. The second rectangle marks off the column heads.
    dc.Rectangle({R - w, B + 5 * e + 2, R - 1, B + 2});
    dc.Rectangle({R - w, B + 4 * e + 2, R - 1, B + 3 * e + 2});
    dc.MoveTo({K, B + 2});
    // The divider stops below the title row, which spans both columns.
    dc.LineTo({K, B + 4 * e + 2});
    const auto text = [&](int x, int y, const std::string& t, ui::TextAlign align) {
      DrawMarkupText(dc, x, y, t, font, align, MarkupClip::kNone, nullptr);
    };
    dc.SetTextColour(kBlack);
    text(K, B + 5 * e + 2, fitBox_.GetTitle(), ui::TextAlign::kCenter);
    dc.SetTextColour(kLightBlue);
    // Centred in the left half, between R - w and K; the other head uses the right half in the
    // same way.
    text((R + K - w) / 2, B + 4 * e + 2, "this plot", ui::TextAlign::kCenter);
    text(R - w + 3, B + 3 * e + 2, Format("N = %d", fitBox_.count), ui::TextAlign::kLeft);
    text(R - w + 3, B + 2 * e + 1, Format("Chi2 = %7.2e", fitBox_.chi2), ui::TextAlign::kLeft);
    text(R - w + 3, B + e + 4, Format("LoD = %8.3e", fitBox_.lod), ui::TextAlign::kLeft);
    dc.SetTextColour(kLightRed);
    text((K + R - 1) / 2, B + 4 * e + 2, "almost", ui::TextAlign::kCenter);
    text(K + 3, B + 3 * e + 3, Format("N = %d", fitBox_.almostCount), ui::TextAlign::kLeft);
    text(K + 3, B + 2 * e + 2, Format("Chi2 = %7.2e", fitBox_.almostChi2), ui::TextAlign::kLeft);
    text(K + 3, B + e + 4, Format("LoD = %8.3e", fitBox_.almostLod), ui::TextAlign::kLeft);
  }
}

}  // namespace zefa
