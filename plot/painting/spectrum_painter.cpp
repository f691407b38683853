// TMyPlot::DrawSpectrum2D and DrawWindowSum: the channels of a two-dimensional
// spectrum coloured by level and the sum of those in view.
#include <algorithm>
#include <cstdlib>

#include "foundation/text_format.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

// The legend is drawn even without counts, and the sum is then 0. Otherwise the sum comes from the
// same walk that paints the channels, so the number shown covers the channels drawn.
double TMyPlot::DrawSpectrum2D(ui::DC& dc) {
  DrawColourLegend(dc);
  if (counts2D_.empty()) return 0;
  const ValueRange x{scale_.XLowValue(), scale_.XHighValue()};
  const ValueRange y{scale_.GetYLow(), scale_.GetYHigh()};
  // One cell size, measured at the low end of the axes, serves all channels. The extra unit makes
  // neighbours overlap, so that rounding in DataToX leaves no white lines between them.
  const int cw = std::abs(DataToX(x.low + grid2D_.xBin) - DataToX(x.low)) + 1;
  const int ch = std::abs(DataToY(y.low + grid2D_.yBin) - DataToY(y.low)) + 1;
  const double sum = ForEachVisibleChannel(grid2D_, counts2D_, x, y, [&](double cx, double cy, int m) {
    ui::Colour colour = kBlack;
    if (colourScale_) {
      // Counts without a level take the lowest colour, and the index stops at 14. Without a colour
      // scale the channels stay black.
      const int k = ValueLevel(*colourScale_, m, true).value_or(0);
      colour = (colours_ ? colourScale_->scaleColours : colourScale_->scaleGreys)[std::min(k, 14)].colour;
    }
    const int left = DataToX(cx), bottom = DataToY(cy);
    dc.FillRect({left, bottom + ch, left + cw, bottom}, colour);
  });
  DrawPeakLabels(dc);
  DrawWindowSum(dc, sum);
  return sum;
}

void TMyPlot::DrawWindowSum(ui::DC& dc, double sum) {
  const SavedDcState saved(dc);
  const ui::FontSpec font = PlotFont(*this, 2);
  dc.SelectFont(font);
  const int h = font.height;
  // With h = 30 the box is 98 units high and its rows start 2, 34 and 66 units below the top.
  const int top = kPlotSpace - 10;  // below the frame's top
  dc.SelectPen({kBlack, 1, ui::PenStyle::kSolid});
  dc.SelectBrush(ui::Brush::Solid(kLightGrey));
  dc.Rectangle({10000, top, 11060, top - 3 * h - 8});
  dc.SetTextAlign(ui::TextAlign::kCenter);
  dc.SetTextColour(kWhite);
  dc.TextOut({10530, top - 2}, "SUM");
  dc.TextOut({10530, top - 2 - (h + 2)}, "in window");
  dc.SetTextColour(kLightRed);
  dc.TextOut({10530, top - 2 - 2 * (h + 2)}, Format("%.0f", sum));
}

}  // namespace zefa
