// TMyPlot::DrawColourLegend: the colour scale right of the frame of
// two-dimensional plots, with the two threshold buttons.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/markup_text.h"
#include "foundation/text_format.h"
#include "platform/ui/resource_images.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"

namespace zefa {

namespace {

// The distance from centre to right edge, 350, also serves as the smallest half width of the
// colour fills.
constexpr int kLegendRight = 10900;
constexpr int kLegendCentre = 10550;
constexpr int kThresholdButtonHalf = 200;

// The label of a value level of a log scale: whole counts below 1e5, else one
// significant digit, or two when levels lie less than a factor 2 apart.
std::string ValueLevelLabel(double level, bool counts, double decadesPerLevel) {
  if (counts && level < 1e5) return Format("%.0f", level);
  // At 0.1 decades per level, 1e6 and 1.26e6 print as 1.0e+06 and 1.3e+06; a single digit would
  // show both as 1e+06.
  return Format(decadesPerLevel < 0.3 ? "%.1e" : "%4.0e", level);
}

}  // namespace

// Builds and measures the labels first, since the fill width and the text font depend on the
// widest one, then stacks the rows upwards from the frame's bottom with entry 0 lowest.
void TMyPlot::DrawColourLegend(ui::DC& dc) {
  // Both button images are required up front: without either one the whole legend is left out,
  // even in modes that show no buttons.
  if (!raiseBitmap_ || !lowerBitmap_) return;
  const QImage raise = ui::ResourceImage(raiseBitmap_);
  const QImage lower = ui::ResourceImage(lowerBitmap_);
  if (raise.isNull() || lower.isNull()) return;
  const SavedDcState saved(dc);
  const bool classes = mode_ == kPlotClassChart;
  const bool running = (mcRunState_ >= 0 || mode_ == kPlotSpectrum2D) && mode_ != kPlotRateDensity;
  const int classCount = static_cast<int>(colourClasses_.size());
  ui::FontSpec font = PlotFont(*this, 2);
  int adjust = -1;
  int gap = 2;
  // Long class lists are squeezed. A font height of 100 normally gives rows 99 + 6 = 105 apart;
  // here it shrinks to 72 with rows 69 + 3 = 72 apart. A width of 0 is left as it is.
  if (classes && classCount > 35) {
    font.height = static_cast<int>(font.height * 0.72);
    if (font.width > 0) font.width = static_cast<int>(font.width * 0.9);
    adjust = -3;
    gap = 1;
  }
  const int rowHeight = font.height + adjust;
  const int entries = classes ? classCount : running ? 15 : kColourLevels;
  const auto label = [&](int i) -> std::string {
    // An unnamed class shows its number, counted from 1.
    if (classes) return colourClasses_[i].name.empty() ? Format("%d", i + 1) : colourClasses_[i].name;
    if (!colourScale_) return {};
    if (zScale_.log) {
      if (mcRunState_ >= 0 && mode_ != kPlotRateDensity) return Format("%.0f", colourScale_->scaleColours[i].level);
      if (mode_ == kPlotRateDensity && mcRunState_ >= 0) return Format("%.1e", colourScale_->valueColours[i].level);
      const bool counts = mode_ == kPlotSpectrum2D || mode_ == kPlotPeaks;
      return ValueLevelLabel(colourScale_->valueColours[i].level, counts, zScale_.decadesPerLevel);
    }
    const double v = colourScale_->scaleColours[i].level;
    // 250 prints as 250.0 and 0.5 as 0.500, while 0.001 and zero fall through to the exponent
    // form.
    return Format(v > 100000 ? "%4.0e" : std::fabs(v) >= 10 ? "%.1f" : std::fabs(v) >= 0.01 ? "%.3f" : "%.1e", v);
  };
  std::vector<std::string> texts;
  std::string widestText;
  int widest = 0;
  for (int i = 0; i < entries; ++i) {
    texts.push_back(label(i));
    const int width = MarkupTextWidth(dc, texts.back(), font);
    if (width > widest) widest = width, widestText = texts.back();
  }
  // Fills as wide as the widest label needs, within the room beside the
  // frame; labels wider still are drawn smaller, in the middle of their row.
  const int padding = MarkupTextWidth(dc, " ", font);
  const int narrowestHalf = kLegendRight - kLegendCentre;
  // The maximum keeps the upper limit from dropping below the lower one, which std::clamp on the
  // next line requires.
  const int widestHalf = std::max(narrowestHalf, kColourLegendRoom / 2 - 3 * geometry_.pen);
  // Classes take the full room; other modes fit the text. A widest label of 900 with a padding of
  // 30 asks for 480, and short labels still get 350.
  const int half = classes ? widestHalf : std::clamp(widest / 2 + padding, narrowestHalf, widestHalf);
  const ui::FontSpec textFont = FontFittingWidth(dc, widestText, font, 2 * (half - padding));
  // Lowers text in a reduced font by half the height difference, to keep it in the middle of its
  // row.
  const int textDrop = (font.height - textFont.height) / 2;
  const int centre = kLegendCentre + (legendInside_ ? -kColourLegendRoom : 0);
  int y = inner_.bottom;
  for (int i = 0; i < entries; ++i) {
    // y is the top of the row, so it moves up before drawing. The fill is one gap shorter than
    // this step, which leaves a thin strip between rows.
    y += 3 * gap + rowHeight;
    ui::Colour colour = 0;
    if (classes) {
      colour = colourClasses_[i].colour;
    } else if (colourScale_) {
      colour = (colours_ ? colourScale_->valueColours : colourScale_->valueGreys)[i].colour;
    }
    dc.FillRect({centre - half, y, centre + half, y - rowHeight - 2 * gap}, colour);
    dc.SetBkColour(colour);
    if (classes) {
      dc.SetTextColour(kBlack);
      // A black copy slightly up and to the left goes first and outlines the white name drawn over
      // it.
      DrawMarkupText(dc, centre - 6, y - gap + 2 - textDrop, texts[i], textFont, ui::TextAlign::kCenter,
                     MarkupClip::kNone, nullptr);
    }
    dc.SetTextColour(kWhite);
    DrawMarkupText(dc, centre, y - gap - textDrop, texts[i], textFont, ui::TextAlign::kCenter, MarkupClip::kNone,
                   nullptr);
  }

  if ((running || classes) && mode_ != kPlotRateDensity) return;
  // Draws a button and records where it lies in device coordinates. Normalized puts the corners in
  // order after the conversion, whichever way the axes run.
  const auto place = [&](const QImage& image, const ui::Rect& logical, PlotRect& device) {
    dc.StretchImage(image, logical);
    const ui::Rect r = dc.LPtoDP(logical).Normalized();
    device = {r.left, r.top, r.right, r.bottom};
  };
  const int button = kThresholdButtonHalf;
  // y still holds the top of the last row, so this button sits 100 to 500 above the stack, and the
  // other one equally far below the frame's bottom.
  place(raise, {centre - button, y + 500, centre + button, y + 100}, raiseButtonDevice_);
  place(lower, {centre - button, inner_.bottom - 100, centre + button, inner_.bottom - 500}, lowerButtonDevice_);
}

}  // namespace zefa
