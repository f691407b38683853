// TMyPlot::DrawPeaks and DrawPeakLabels: the spots of peak and
// identification plots, as coloured rings or as a shaded picture, and their labels.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/constants.h"
#include "platform/ui/markup_text.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/my_plot.h"
#include "plot/painting/painter_support.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The colour of ring s is chosen from the value divided by its divisor.
constexpr double kRingDivisors[] = {1, 1, 2, 10, 100};

// Where a label's black halo is drawn around it (logical units).
constexpr ui::Point kHaloOffsets[] = {{8, 0}, {-8, 0}, {16, 0}, {-16, 0}, {0, 8}, {0, -8}, {0, 16}, {0, -16}};

// A label in white over a black halo: the text at the eight halo offsets in
// black, then at the point in white. With MarkupClip::kWholeText nothing is
// drawn unless the text at the point lies wholly inside the rectangle; its
// halo then leaves out the characters outside.
void DrawHaloLabel(ui::DC& dc, int x, int y, std::string_view text, const ui::FontSpec& font, ui::TextAlign align,
                   MarkupClip clip, const ui::Rect& rect) {
  // The fit is tested for the white text alone, before anything is drawn. The halo reaches up to
  // 16 units further, so it is clipped by character instead of making the whole label fail.
  if (clip == MarkupClip::kWholeText && !MarkupTextFits(dc, x, y, text, font, align, rect)) return;
  const MarkupClip haloClip = clip == MarkupClip::kWholeText ? MarkupClip::kEachCharacter : clip;
  dc.SetTextColour(kBlack);
  for (const ui::Point o : kHaloOffsets) DrawMarkupText(dc, x + o.x, y + o.y, text, font, align, haloClip, &rect);
  // White must come last: the shifted black copies overlap the place of the text itself.
  dc.SetTextColour(kWhite);
  DrawMarkupText(dc, x, y, text, font, align, clip, &rect);
}

}  // namespace

void TMyPlot::DrawPeaks(ui::DC& dc) {
  const SavedDcState saved(dc);
  DrawColourLegend(dc);
  if (!colourScale_) return;
  // Rings take their colours from the value tables through ValueLevel, while the shaded picture
  // below uses the scale tables, whose levels are compared with a decimal logarithm.
  const ColourScaleTable& values = colours_ ? colourScale_->valueColours : colourScale_->valueGreys;
  // Both ways of drawing use this test, so a peak below ZMin or without a centre appears in
  // neither.
  const auto visible = [&](const PlotPeak& p) {
    return p.good && p.xMean != kAbsentValue && p.yMean != kAbsentValue && p.shown >= ZMin();
  };
  if (!realistic_) {
    for (const PlotPeak& p : peaks_) {
      if (!visible(p)) continue;
      // The largest ring goes first, since filled inner rings would otherwise vanish under it. The
      // clamp keeps s within kRingDivisors. For a peak of 500 the values looked up from ring 4 to
      // ring 1 are 5, 50, 250 and 500.
      for (int s = std::clamp(sigmaRings_, 1, 4); s >= 1; --s) {
        const std::optional<int> level = ValueLevel(*colourScale_, p.shown / kRingDivisors[s], true);
        // A ring whose divided value has no level is left out, while smaller rings of the same
        // peak may still be drawn.
        if (!level) continue;
        const ui::Colour colour = values[*level].colour;
        dc.SelectPen({colour, 1, ui::PenStyle::kSolid});
        dc.SelectBrush(fillCircles_ ? ui::Brush::Solid(colour) : ui::Brush::Hollow());
        dc.Ellipse({DataToX(p.xMean - s * p.xSigma), DataToY(p.yMean + s * p.ySigma), DataToX(p.xMean + s * p.xSigma),
                    DataToY(p.yMean - s * p.ySigma)});
      }
    }
  } else {
    // One sample per device pixel of the inner area less 4 units at each side.
    const ui::Rect area{inner_.left + 4, inner_.top - 3, inner_.right - 3, inner_.bottom + 4};
    const ui::Rect device = dc.LPtoDP(area).Normalized();
    // An inner area of no width or height still gives a picture of one pixel.
    QImage image(std::max(1, device.Width()), std::max(1, device.Height()), QImage::Format_RGB32);
    const ColourScaleTable& scale = colours_ ? colourScale_->scaleColours : colourScale_->scaleGreys;
    const double threshold = gPlotOptions ? gPlotOptions->threshold : 1e-20;
    // The floor of the picture in whole decades: a threshold of 0.003 gives -3, and the default of
    // 1e-20 gives -20.
    const double zlog = std::floor(std::log10(threshold));
    const ui::Colour background = kWhite;
    for (int row = 0; row < image.height(); ++row) {
      const double y = YToAxis(dc.DPtoLP(ui::Point{device.left, device.top + row}).y);
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
      for (int col = 0; col < image.width(); ++col) {
        const double x = XToAxis(dc.DPtoLP(ui::Point{device.left + col, device.top}).x);
        // Starts one decade under the floor, so a pixel that no peak covers fails the test below
        // and stays background.
        double best = zlog - 1;
        for (const PlotPeak& p : peaks_) {
          if (!visible(p) || p.xSigma <= 0 || p.ySigma <= 0) continue;
          const double dx = x - p.xMean;
          const double dy = y - p.yMean;
          // Only the one-sigma ellipse of a peak is shaded, edge included.
          if (dx * dx / (p.xSigma * p.xSigma) + dy * dy / (p.ySigma * p.ySigma) > 1) continue;
          const double c = 1 / std::pow(2.2 * p.xSigma, 2);
          const double d = 1 / std::pow(2.2 * p.ySigma, 2);
          // Overlapping peaks are not added; the strongest one at the pixel counts. The fall-off
          // is mild, as the width is 2.2 sigma: a peak of 1000 gives 3 at its centre and about
          // 2.91 at the edge of its ellipse.
          best = std::max(best, (std::log(p.shown) - (dx * dx * c + dy * dy * d)) / std::log(10.0));
        }
        ui::Colour colour = background;
        if (best >= zlog) {
          // Searches from the top, so the first hit is the highest level still below the value. A
          // value at or under the lowest level keeps the background.
          for (int i = kColourLevels - 2; i >= 0; --i) {
            if (scale[i].level < best) {
              colour = scale[i].colour;
              break;
            }
          }
        }
        line[col] = qRgb(ui::Red(colour), ui::Green(colour), ui::Blue(colour));
      }
      if (User().EscapePressed()) break;
    }
    dc.StretchImage(image, area);
  }
  DrawPeakLabels(dc);
}

void TMyPlot::SetRunLabels(std::vector<PlotLabel> labels) { runLabels_ = std::move(labels); }

void TMyPlot::DrawPeakLabels(ui::DC& dc) {
  if (!identification_ || mode_ == kPlotSpectrum2D) return;
  const SavedDcState saved(dc);
  const ui::FontSpec font = PlotFont(*this, 2);
  const ui::Rect clip{inner_.left, inner_.top, inner_.right, inner_.bottom};
  // Transmission runs show the labels given to SetRunLabels in place of the peaks' own. A label
  // that would cross the inner area is left out whole, while peak labels further down are clipped
  // by character.
  if (mode_ == kPlotMcTransmission) {
    for (const PlotLabel& label : runLabels_) {
      DrawHaloLabel(dc, DataToX(label.x), DataToY(label.y) + font.height / 2, label.text, font, ui::TextAlign::kCenter,
                    MarkupClip::kWholeText, clip);
    }
    return;
  }
  // On colour printouts with the option set, labels also carry the decade of the value: 3400 adds
  // $3$ and 0.02 adds $-2$.
  const bool withDecade = PlotPrinting() && colours_ && gOptions && gOptions->PrintOutputForElements &&
                          mode_ != kPlotPeaks;
  for (const PlotPeak& p : peaks_) {
    if (!p.good || p.shown < ZMin()) continue;
    const int left = DataToX(p.xMean - p.xSigma);
    const int right = DataToX(p.xMean + p.xSigma);
    const int bottom = DataToY(p.yMean - p.ySigma);
    const int top = DataToY(p.yMean + p.ySigma);
    // A spot that shrinks to no width or height on the plot gets no label.
    if (left == right || top == bottom) continue;
    const std::string text =
        withDecade ? Format("%s $%d$", p.label.c_str(), static_cast<int>(std::floor(std::log10(p.shown)))) : p.label;
    // Text hangs down from its y, so half a font height is added to centre it on the spot
    // vertically.
    DrawHaloLabel(dc, (left + right) / 2, (top + bottom) / 2 + font.height / 2, text, font, ui::TextAlign::kRight,
                  MarkupClip::kEachCharacter, clip);
  }
}

}  // namespace zefa
