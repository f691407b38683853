// TMyPlot::DrawFrame: block markers, ticks, labels, grids, axis titles, the
// marker bands and the plot title around the data of every plot.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/markup_text.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "plot/axis_ticks.h"
#include "plot/mc_density_legend.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Block marker colours by kind.
constexpr std::array<ui::Colour, kBlockMarkerKinds> kMarkerColours = {
    ui::Rgb(255, 255, 255), ui::Rgb(255, 255, 255), ui::Rgb(0, 0, 0),       ui::Rgb(21, 151, 219),
    ui::Rgb(255, 0, 0),     ui::Rgb(159, 223, 235), ui::Rgb(243, 216, 215), kLightGrey,
    kLightMagenta,          kLightMagenta,          ui::Rgb(212, 243, 222), kLightYellow,
    ui::Rgb(237, 211, 247), kLightMagenta,          kLightYellow,           kLightGreen,
    kLightMagenta,          ui::Rgb(255, 128, 0),   ui::Rgb(170, 192, 192)};

// A tick label, trimmed: "%.<digits>g" of the value or of its calibrated
// channel on a linear axis, 0 below 1e-10 in magnitude; "%.3e" on a log axis.
std::string TickLabel(double v, bool log, const Calibration* calibration, bool inPlotUnits, int digits = 5) {
  if (!inPlotUnits && calibration) v = calibration->ValueToChannel(v);
  if (!log && std::fabs(v) < 1e-10) v = 0;
  std::string text = log ? Format("%.3e", v) : Format("%.*g", digits, v);
  TrimNumberText(text);
  return text;
}

// The labels of the ticks of a linear axis, with the digits that tell them apart.
std::vector<std::string> LinearTickTexts(const AxisTicks& t, const Calibration* calibration, bool inPlotUnits) {
  std::vector<std::string> texts;
  const int digits = TickLabelDigits(t.step, t.first, t.end);
  for (int k = 0; t.first + k * t.step < t.end; ++k)
    texts.push_back(TickLabel(t.first + k * t.step, false, calibration, inPlotUnits, digits));
  return texts;
}

// Labels stand on every stride-th tick, on multiples of stride steps.
bool TickLabelShown(const AxisTicks& t, int k, int stride) { return (std::llround(t.first / t.step) + k) % stride == 0; }

// Logical y units per logical x unit on the device: turned text of height h
// (y units) reaches h / ratio x units across, and a length l (x units)
// l * ratio y units up.
double YUnitsPerXUnit(const ui::DC& dc) {
  constexpr int kUnits = 1000;
  const ui::Point origin = dc.LPtoDP(ui::Point{0, 0});
  const double perX = std::abs(dc.LPtoDP(ui::Point{kUnits, 0}).x - origin.x);
  const double perY = std::abs(dc.LPtoDP(ui::Point{0, kUnits}).y - origin.y);
  return perX > 0 && perY > 0 ? perX / perY : 1.0;
}

// How far text in the selected font reaches across when turned upright, in x units.
int TurnedTextThickness(const ui::DC& dc) {
  return static_cast<int>(std::ceil(dc.GetTextMetrics().height / YUnitsPerXUnit(dc)));
}

void Line(ui::DC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo({x1, y1});
  dc.LineTo({x2, y2});
}

}  // namespace

int TMyPlot::YAxisMargin(ui::DC& dc) const {
  const SavedDcState saved(dc);
  dc.SelectFont(PlotFont(*this, 0));
  const int titleThickness = TurnedTextThickness(dc);
  dc.SelectFont(PlotFont(*this, 1));
  int widest = 0;
  if (!yLog_) {
    const AxisTicks t =
        LinearAxisTicks(YToAxis(inner_.bottom), YToAxis(inner_.top), scale_.GetYLow(), scale_.GetYHigh(), false);
    for (const std::string& label : LinearTickTexts(t, YCalibration(), yInPlotUnits_))
      widest = std::max(widest, dc.GetTextExtent(label).cx);
  }
  return 5 * geometry_.pen + titleThickness + widest;
}

void TMyPlot::DrawFrame(ui::DC& dc) {
  const int lw = geometry_.pen;
  const PlotRect& in = inner_;
  const SavedDcState saved(dc);
  dc.SetTextColour(kBlack);
  const ui::Pen black{kBlack, lw, ui::PenStyle::kSolid};
  const ui::Pen grid{kLightGrey, 1, ui::PenStyle::kDot};
  const bool chart = mode_ == kPlotChart || mode_ == kPlotClassChart;
  const bool grids = grids_ && (!chart || identSettings_.grids);
  const ui::FontSpec titleFont = PlotFont(*this, 0);
  const ui::FontSpec labelFont = PlotFont(*this, 1);
  dc.SelectFont(labelFont);
  const int labelHeight = dc.GetTextMetrics().height;

  // Block markers behind the data: the thin kinds first.
  for (const bool thinPass : {true, false}) {
    for (const BlockPlotPosition& m : blocks_) {
      if (m.IsThin() != thinPass) continue;
      const ui::Colour colour = kMarkerColours[std::clamp(m.kind, 0, kBlockMarkerKinds - 1)];
      dc.SelectPen({colour, 1, ui::PenStyle::kSolid});
      dc.SelectBrush(ui::Brush::Solid(colour));
      // Ordered on the screen: an inverted x axis maps x1 to the right of x2.
      auto [left, right] = std::minmax({DataToX(m.x1), DataToX(m.x2)});
      if (m.IsThin()) ++left, --right;
      if (right <= left) right = left + 1;
      const int bottom = m.y1 == kFrameEdge ? in.bottom : DataToY(m.y1);
      const int top = m.y2 == kFrameEdge ? in.top : DataToY(m.y2);
      dc.Rectangle({left, top, right, bottom});
      if (m.label.empty() || dc.GetTextExtent(m.label).cx >= right - left) continue;
      double reference = 0;
      if (!curves_.empty()) {
        const PlotCurve& c = curves_[curves_.size() > 1 ? 1 : 0];
        reference = c.curve->Interpolate(0.5 * (m.x1 + m.x2), 2, false);
      }
      // Kept inside a band lower than the frame, or left out when it does not fit.
      if (top - bottom < labelHeight + 4) continue;
      const int y = std::clamp((in.bottom + 2 * DataToY(reference)) / 3, bottom + labelHeight + 2, top - 2);
      dc.SetTextColour(kWhite);
      dc.SetTextAlign(ui::TextAlign::kCenter);
      dc.TextOut({(left + right) / 2, y}, m.label);
      dc.SetTextColour(kBlack);
    }
  }

  const ui::Colour labelColour = xInPlotUnits_ ? kBlack : kLightRed;
  dc.SetTextColour(labelColour);
  dc.SetTextAlign(ui::TextAlign::kCenter);
  // X axis; the leftmost reach of its labels keeps the lowest y label clear of them.
  int xLabelsLeft = in.left;
  // A label centred on its tick, or moved left to end within the frame; none
  // where it would then come close to the label before it, on either side
  // (the ticks run right to left on an inverted axis).
  std::optional<std::pair<int, int>> lastLabel;  // its left and right end
  const auto xLabel = [&](int p, const std::string& text) {
    const int width = dc.GetTextExtent(text).cx;
    const int centre = std::min(p, kPlotSpace - (width + 1) / 2);
    const int left = centre - width / 2;
    const int right = centre + (width + 1) / 2;
    if (lastLabel && left < lastLabel->second + 2 * lw && right + 2 * lw > lastLabel->first) return false;
    dc.TextOut({centre, in.bottom - lw}, text);
    xLabelsLeft = std::min(xLabelsLeft, left);
    lastLabel = {left, right};
    return true;
  };
  if (xLog_) {
    for (double d = std::pow(10.0, std::floor(scale_.GetXLow())); d <= std::pow(10.0, std::floor(scale_.GetXHigh()));
         d *= 10) {
      for (int i = 1; i <= 9; ++i) {
        const int p = DataToX(i * d);
        if (p <= in.left + 1 || p >= in.right - 1) continue;
        const int low = i == 1 ? 3 * lw : 3 * lw / 2;
        const int high = i == 1 ? 5 * lw / 2 : 11 * lw / 10;
        dc.SelectPen(black);
        Line(dc, p, in.bottom, p, in.bottom + low);
        Line(dc, p, in.top, p, in.top - high);
        if (i != 1) continue;
        xLabel(p, TickLabel(i * d, true, XCalibration(), xInPlotUnits_));
        if (!grids) continue;
        dc.SelectPen(grid);
        Line(dc, p, in.bottom + low, p, in.top - high);
      }
    }
  } else {
    const AxisTicks t = LinearAxisTicks(XToAxis(in.left), XToAxis(in.right), scale_.GetXLow(), scale_.GetXHigh(), true);
    const std::vector<std::string> labels = LinearTickTexts(t, XCalibration(), xInPlotUnits_);
    int widest = 0;
    for (const std::string& label : labels) widest = std::max(widest, dc.GetTextExtent(label).cx);
    const int stride = TickLabelStride(DataToX(t.first + t.step) - DataToX(t.first), widest, 2 * lw);
    std::string last;
    for (int k = 0; t.first + k * t.step < t.end; ++k) {
      const double v = t.first + k * t.step;
      const int p = DataToX(v);
      dc.SelectPen(black);
      Line(dc, p, in.bottom, p, in.bottom + lw);
      Line(dc, p, in.top, p, in.top - lw);
      if (grids) {
        dc.SelectPen(grid);
        Line(dc, p, in.bottom + lw, p, in.top - lw);
      }
      const std::string& label = labels[k];
      if (label == last || !TickLabelShown(t, k, stride)) continue;
      if (xLabel(p, label)) last = label;
    }
  }
  // Y axis.
  dc.SetTextAlign(ui::TextAlign::kRight);
  dc.SetTextColour(yInPlotUnits_ ? kBlack : kLightRed);
  const auto yLabel = [&](int p, const std::string& text) { dc.TextOut({in.left - 3 * lw, p + labelHeight / 2}, text); };
  if (yLog_) {
    const bool fewDecades = scale_.GetYSpan() < 5;
    for (double d = std::pow(10.0, std::floor(scale_.GetYLow())); d <= std::pow(10.0, std::floor(scale_.GetYHigh()));
         d *= 10) {
      for (int i = 1; i <= 9; ++i) {
        const int p = DataToY(i * d);
        if (p <= in.bottom + 1 || p >= in.top - 1) continue;
        const int length = i == 1 ? 5 * lw / 2 : 11 * lw / 10;
        dc.SelectPen(black);
        Line(dc, in.left, p, in.left + length, p);
        Line(dc, in.right, p, in.right - length, p);
        if (i == 1) {
          yLabel(p, TickLabel(d, true, YCalibration(), yInPlotUnits_));
          if (!grids) continue;
          dc.SelectPen(grid);
          Line(dc, in.left + length, p, in.right - length, p);
        } else if ((i == 2 || i == 5) && fewDecades && yInPlotUnits_) {
          yLabel(p, TickLabel(i * d, true, YCalibration(), yInPlotUnits_));  // "2e+4", not a bare "2"
        }
      }
    }
  } else {
    const AxisTicks t =
        LinearAxisTicks(YToAxis(in.bottom), YToAxis(in.top), scale_.GetYLow(), scale_.GetYHigh(), false);
    const std::vector<std::string> labels = LinearTickTexts(t, YCalibration(), yInPlotUnits_);
    const int stride = TickLabelStride(DataToY(t.first + t.step) - DataToY(t.first), labelHeight, lw);
    for (int k = 0; t.first + k * t.step < t.end; ++k) {
      const double v = t.first + k * t.step;
      const int p = DataToY(v);
      dc.SelectPen(black);
      Line(dc, in.left, p, in.left + lw, p);
      Line(dc, in.right, p, in.right - lw, p);
      if (grids) {
        dc.SelectPen(grid);
        Line(dc, in.left + lw, p, in.right - lw, p);
      }
      const bool inXLabelRow = p - labelHeight / 2 < in.bottom - lw && xLabelsLeft < in.left - 3 * lw;
      if (TickLabelShown(t, k, stride) && !inXLabelRow) yLabel(p, labels[k]);
    }
  }

  // Axis titles.
  dc.SetTextColour(kBlack);
  const int titleY = in.bottom - 3 * lw - labelHeight;
  DrawMarkupText(dc, (in.left + in.right) / 2, titleY, xTitle_, titleFont, ui::TextAlign::kCenter, MarkupClip::kNone,
                 nullptr);
  if (!xInPlotUnits_) {
    dc.SetTextColour(kLightRed);
    DrawMarkupText(dc, in.right - 5 * lw, titleY, "Channels", titleFont, ui::TextAlign::kRight, MarkupClip::kNone,
                   nullptr);
  }
  const bool turnDown = PlotPrinting() ? (!gOptions || gOptions->TurnYTitle) : !(gOptions && gOptions->TurnScreenYTitle);
  dc.SelectFont(titleFont);
  const int titleThickness = TurnedTextThickness(dc);
  ui::FontSpec turned = titleFont;
  turned.escapement = turnDown ? 2700 : 900;
  dc.SelectFont(turned);
  std::string yTitle;
  for (const char c : yTitle_) {
    if (c != '$' && c != '~') yTitle += c;
  }
  const int titleWidth = static_cast<int>(dc.GetTextExtent(yTitle).cx * YUnitsPerXUnit(dc));
  const int centreY = (in.bottom + in.top) / 2;
  dc.SetTextAlign(ui::TextAlign::kLeft);
  dc.SetTextColour(yInPlotUnits_ ? kBlack : kLightRed);
  dc.TextOut(turnDown ? ui::Point{lw + titleThickness, centreY + titleWidth / 2}
                      : ui::Point{lw, centreY - titleWidth / 2},
             yTitle);

  // Marker bands.
  const ui::Pen band{kLightGreen, std::max(1, lw * lineThickness_ / 3), ui::PenStyle::kDash};
  if (slits_ && (!chart || identSettings_.projectileLines)) {
    dc.SelectPen(band);
    if (xMarker_.low > 0) {
      for (const double x : {xMarker_.high - xMarker_.low, xMarker_.high + xMarker_.low}) {
        Line(dc, DataToX(x), in.bottom + lw, DataToX(x), in.top - lw);
      }
    }
    if (yMarker_.low > 0) {
      for (const double y : {yMarker_.high - yMarker_.low, yMarker_.high + yMarker_.low}) {
        Line(dc, in.left + lw, DataToY(y), in.right - lw, DataToY(y));
      }
    }
  }

  if (title_.empty() && mode_ == kPlotRateDensity && densityLegend_) title_ = densityLegend_->Text();
  if (!title_.empty()) {
    dc.SetTextColour(kLightMagenta);
    DrawMarkupText(dc, in.left + 3 * lw, in.top - 3 * lw / 2, title_, titleFont, ui::TextAlign::kLeft,
                   MarkupClip::kNone, nullptr);
  }
}

}  // namespace zefa
