// The contour of a plot and its statistics box.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/dc.h"
#include "plot/contour.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

constexpr ui::Colour kLightCyanBlue = ui::Rgb(0, 128, 255);
// The statistics box right of the frame, its text indented from either side.
constexpr int kContourBoxLeft = 10000;
// The box is 1060 wide, which leaves 960 for text between the two indents.
constexpr int kContourBoxRight = 11060;
constexpr int kContourTextIndent = 50;

// The format must take exactly one double. Longer output is cut to 63 characters and still
// terminated.
std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The outline is drawn for an open contour too; the statistics wait until it is closed.
void TMyPlot::DrawContour(ui::DC& dc) {
  DrawContourOutline(dc);
  if (contour_ && contour_->Closed() && !plotButton_) DrawContourBox(dc);
}

void TMyPlot::DrawContourOutline(ui::DC& dc) {
  if (!contour_ || contour_->GetPointCount() < 1) return;
  const ui::Pen oldPen = dc.SelectPen({kLightRed, 1, ui::PenStyle::kSolid});
  std::vector<ui::Point> points;
  for (int i = 0; i < contour_->GetPointCount(); ++i) {
    // Points may still be held in device pixels. They are converted once and stored back as data
    // values, so the contour keeps its place in the data when the scale changes later.
    if (!contour_->IsInDataUnits(i)) {
      const ui::Point p = dc.DPtoLP(ui::Point{static_cast<int>(contour_->GetX(i)), static_cast<int>(contour_->GetY(i))});
      const double x = XToAxis(p.x), y = YToAxis(p.y);
      // On a log axis the axis value is an exponent: 3 is stored as 1000.
      contour_->SetPoint(i, xLog_ ? std::pow(10.0, x) : x, yLog_ ? std::pow(10.0, y) : y, true);
    }
    points.push_back({DataToX(contour_->GetX(i)), DataToY(contour_->GetY(i))});
  }
  // Repeating the first point closes the line. The early return for an empty contour guarantees
  // that there is one.
  if (contour_->Closed()) points.push_back(points.front());
  dc.Polyline(points);
  dc.SelectPen(oldPen);
}

void TMyPlot::DrawContourBox(ui::DC& dc) {
  if (!contour_ || !contour_->Closed()) return;
  const ui::FontSpec font = PlotFont(*this, 3);
  // The full-size font must be selected before the lines are measured further down, as the extents
  // are taken in the selected font.
  const ui::FontSpec oldFont = dc.SelectFont(font);
  const int h = font.height;
  const int pitch = h + 2;
  int b = kPlotSpace;  // the frame's top in the plot's space
  // In these modes the box starts lower by 3 * h + 23, which is 323 at h = 100.
  if (mode_ == kPlotSpectrum2D || mode_ == kPlotChart || mode_ == kPlotClassChart) b -= 3 * h + 23;
  const ui::Pen oldPen = dc.SelectPen({0, 1, ui::PenStyle::kSolid});
  const ui::Brush oldBrush = dc.SelectBrush(ui::Brush::Solid(ui::Rgb(255, 255, 255)));
  // Right of the frame, or inside it where that room belongs to another plot.
  const int shift = legendInside_ ? -kColourLegendRoom : 0;
  const int left = shift + kContourBoxLeft, right = shift + kContourBoxRight;
  // The height holds the title and seven lines: 2 + 8 * (h + 2) = 8 * h + 18. Another line in the
  // list needs one more pitch here.
  dc.Rectangle({left, b, right, b - 8 * h - 18});
  const ui::Colour oldColour = dc.SetTextColour(0);
  const ui::TextAlign oldAlign = dc.SetTextAlign(ui::TextAlign::kCenter);
  dc.TextOut({(left + right) / 2, b - 2}, "Contour");
  dc.SetTextColour(kLightCyanBlue);
  dc.SetTextAlign(ui::TextAlign::kLeft);
  const ContourStatistics& s = contour_->Statistics();
  const std::string lines[] = {
      mode_ == kPlotRateDensity ? Printed("Area  %.3g", s.area) : Printed("Sum   %.3g", s.sum),
      Printed("Max  %8g", s.maximum), Printed("<X> %8g", s.meanX), Printed("<Y> %8g", s.meanY),
      Printed(" dX  %9g", s.sigmaX), Printed(" dY  %9g", s.sigmaY), Printed("XY   %.3e", s.covariance)};
  // Lines wider than the box are drawn smaller.
  const std::string* widest = &lines[0];
  for (const std::string& line : lines)
    if (dc.GetTextExtent(line).cx > dc.GetTextExtent(*widest).cx) widest = &line;
  // Only the lines shrink; the title is already drawn and the pitch stays that of the full-size
  // font.
  dc.SelectFont(FontFittingWidth(dc, *widest, font, right - left - 2 * kContourTextIndent));
  int y = b - 2 - pitch;
  for (const std::string& line : lines) {
    dc.TextOut({left + kContourTextIndent, y}, line);
    y -= pitch;
  }
  // Puts back the drawing attributes replaced above, so the caller's selections survive.
  dc.SetTextAlign(oldAlign);
  dc.SetTextColour(oldColour);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
}

}  // namespace zefa
