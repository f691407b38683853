// TMyPlot::DrawReadout: the data-cursor box right of the frame (or below its
// right end) with the values under the cursor, or the peak or chart cell the
// cursor is on.
#include <array>
#include <cmath>
#include <string>

#include "plot/chart_axes.h"
#include "platform/ui/markup_text.h"
#include "foundation/constants.h"
#include "foundation/element_tables.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

constexpr int kBoxLeft = 10000;
constexpr int kBoxRight = 11060;
// The centre is the middle of the two edges, (10000 + 11060) / 2; moving an edge means moving it
// as well.
constexpr int kBoxCentre = 10530;
constexpr int kBoxTextLeft = 10050;

// A number as the box shows it: the format, trimmed.
std::string Trimmed(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

// The element's symbol without its padding blank.
std::string Symbol(int Z) {
  // The array has room for two letters and no terminator, so the length is passed explicitly.
  const std::array<char, 2> s = ElementSymbol(Z);
  return s[1] == ' ' ? std::string(1, s[0]) : std::string(s.data(), 2);
}

}  // namespace

void TMyPlot::DrawReadout(ui::DC& dc) {
  const SavedDcState saved(dc);
  // A cursor at 0, 0 stands for no cursor in this plot; a position on just one of the zero lines
  // still counts as inside.
  const bool inside = cursorX_ != 0 || cursorY_ != 0;
  const bool chart = mode_ == kPlotChart || mode_ == kPlotClassChart;
  const bool framed = mode_ == kPlotSpectrum2D || mode_ == kPlotPeaks || mode_ == kPlotSpots || chart;
  const ui::Colour background = inside ? kLightYellow : dc.SetBkColour(kWhite);
  const ui::FontSpec font = PlotFont(*this, inside && !framed ? 3 : 2);
  dc.SelectFont(font);
  const int h = font.height, g = 2, row = g + h;
  const int top = kPlotSpace;  // the frame's top in the plot's space
  // Right of the frame, or inside it where that room belongs to another plot.
  const int shift = legendInside_ ? -kColourLegendRoom : 0;
  const int boxLeft = kBoxLeft + shift, boxRight = kBoxRight + shift, centre = kBoxCentre + shift;
  const int textLeft = kBoxTextLeft + shift;
  // Spot and peak plots keep their box without a cursor, but only in run states 1 and -1.
  const bool spotBox = (mode_ == kPlotSpots || mode_ == kPlotPeaks) && (mcRunState_ == 1 || mcRunState_ == -1);
  if (!inside && !spotBox) {
    // Nothing to erase: the window is painted whole when the cursor leaves a
    // plot, and an empty box would hide the titles it lies on.
    if (contour_ && !plotButton_) DrawContourBox(dc);
    return;
  }
  // Two text rows for charts: with h = 30 the box is 66 units high. Spot boxes take five rows, 162
  // units.
  ui::Rect box{boxLeft, top, boxRight, top - 2 * h - 6};
  if (spotBox) {
    box.bottom = top - 5 * h - 12;
  } else if (!chart) {
    // Curve plots and the other unframed modes get a small box that ends at the frame's right end
    // and stands on y = 0. Its width is measured from a ten-character sample, as long as a
    // positive %.4e value with a two-digit exponent.
    const int width = dc.GetTextExtent("+9.0000e+0").cx;
    box = {kPlotSpace - width, 2 * h - 1, kPlotSpace, 0};
  }
  // Away from a framed readout the pen has the fill's colour, so the rectangle wipes the area
  // without showing an outline.
  dc.SelectPen({inside && framed ? kBlack : background, 1, ui::PenStyle::kSolid});
  dc.SelectBrush(ui::Brush::Solid(background));
  dc.Rectangle(box);
  if (spotBox && mode_ == kPlotSpots) {
    dc.SelectBrush(ui::Brush::Solid(kWhite));
    dc.Rectangle({boxLeft, top - 5 * h - 14, boxRight, top - 8 * h - 22});
  }
  if (!inside) {
    if (contour_ && !plotButton_) DrawContourBox(dc);
    return;
  }
  // The cursor is kept in device pixels, so the plot's mapping must be in force here. On a log
  // axis XToAxis and YToAxis give the exponent: 2 becomes 100.
  const ui::Point p = dc.DPtoLP(ui::Point{cursorX_, cursorY_});
  const double vx = xLog_ ? std::pow(10.0, XToAxis(p.x)) : XToAxis(p.x);
  const double vy = yLog_ ? std::pow(10.0, YToAxis(p.y)) : YToAxis(p.y);
  int y = box.top - 2;
  // Takes y by reference, so each step of y below moves the next line of text.
  const auto line = [&](ui::TextAlign align, int x, ui::Colour colour, const std::string& text) {
    dc.SetTextAlign(align);
    dc.SetTextColour(colour);
    dc.TextOut({x, y}, text);
  };
  if (mode_ == kPlotSpots || mode_ == kPlotPeaks) {
    const int hit = PeakAtCursor(peaks_, vx, vy, ZMin(), sigmaRings_);
    // The cursor values take the rows of a hit peak's centre, the fourth and fifth.
    y -= 3 * row;
    if (hit < 0) line(ui::TextAlign::kLeft, textLeft, kBlack, Format("X=%.4g", vx));
    y -= row;
    if (hit < 0) line(ui::TextAlign::kLeft, textLeft, kBlack, Format("Y=%.4g", vy));
    if (mode_ == kPlotSpots) {
      // Leads into the second box. With h = 30 and a row of 32, the Y value stands at top - 130
      // and this step of 36 reaches top - 166, two units under that box's upper edge at top - 164.
      y -= 3 * g + h;
      line(ui::TextAlign::kCenter, centre, kLightBlue, "Channels:");
      y -= row;
      if (xCalibration_)
        line(ui::TextAlign::kLeft, textLeft, kBlack, "X=" + Trimmed("%.4g", xCalibration_->ValueToChannel(vx)));
      y -= row;
      if (yCalibration_)
        line(ui::TextAlign::kLeft, textLeft, kBlack, "Y=" + Trimmed("%.4g", yCalibration_->ValueToChannel(vy)));
    }
    // Chosen anew for each cursor position in the plot. Without a cursor the method has already
    // returned, and the last selection stays.
    selectedPeak_ = -1;
    if (hit >= 0 && peaks_[hit].shown != kAbsent) {
      const PlotPeak& peak = peaks_[hit];
      // Back to the first row: label, heading and count fill rows one to three, and the centre
      // fills the two rows left free above when a peak is hit.
      y = box.top - 2;
      dc.SetTextColour(kLightRed);
      DrawMarkupText(dc, centre, y, peak.label, font, ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
      y -= row;
      line(ui::TextAlign::kCenter, centre, kLightBlue, "Events:");
      y -= row;
      line(ui::TextAlign::kCenter, centre, kLightBlue, Format("%.3e", peak.shown));
      y -= row;
      line(ui::TextAlign::kLeft, textLeft, kBlack, Format("X=%.4g", peak.xMean));
      y -= row;
      line(ui::TextAlign::kLeft, textLeft, kBlack, Format("Y=%.4g", peak.yMean));
      selectedPeak_ = hit;
    }
  } else if (chart) {
    const PlotCell* hit = nullptr;
    // The first cell that holds the cursor wins, edges included; cells below ZMin are passed over
    // as if they were not there.
    for (const PlotCell& cell : cells_)
      if (cell.value >= ZMin() && std::fabs(vx - cell.x) <= cell.xHalf && std::fabs(vy - cell.y) <= cell.yHalf) {
        hit = &cell;
        break;
      }
    if (hit == nullptr) {
      // At most three characters of the axis title are shown, so "Energy" gives "Ene=".
      line(ui::TextAlign::kCenter, centre, kBlack, Format("%.3s=", xTitle_.c_str()) + Trimmed("%.1f", vx));
      y -= row;
      line(ui::TextAlign::kCenter, centre, kBlack, Format("%.3s=", yTitle_.c_str()) + Trimmed("%.1f", vy));
    } else {
      if (chartXCode_ >= 0 && chartYCode_ >= 0) {
        // The cell's centre is rounded to whole numbers first. In the code the thousands are the
        // element number and the rest is added to it for the mass: 50082 is printed as 132Sn.
        const int code = NucleusCodeFromAxes(chartXCode_, chartYCode_, static_cast<int>(std::lround(hit->x)),
                                             static_cast<int>(std::lround(hit->y)));
        if (code != kAbsent)
          line(ui::TextAlign::kCenter, centre, kLightRed,
               std::to_string(code / 1000 + code % 1000) + Symbol(code / 1000));
      }
      y -= row;
      // Chosen so that the value fits the narrow box: 250000 shows as 2.5e+05, 42.37 as 42.4 and
      // 3.14159 as 3.142. A log scale takes the exponent form for any value.
      const char* format = zScale_.log || hit->value > 100000 ? "%.1e %s" : hit->value > 10 ? "%.1f %s" : "%.3f %s";
      line(ui::TextAlign::kCenter, centre, kBlack, Format(format, hit->value, unit_.c_str()));
    }
  } else {
    line(ui::TextAlign::kRight, box.right, kBlack, Format("%.4e", vx));
    // Steps by the bare text height without the gap, because this box is only 2h - 1 units high.
    y -= h;
    line(ui::TextAlign::kRight, box.right, kBlack, Format("%.4e", vy));
  }
}

}  // namespace zefa
