/*
 * Derives pen, character and font sizes from a frame and the window's text units, from which
 * InnerArea then sets the margins, so ComputePlotGeometry has to run first.
 */
#include "plot/plot_geometry.h"

#include <cstdlib>

namespace zefa {

namespace {

// Font heights in tenths of the character unit: normal and small.
constexpr int kFontTenths[kPlotFonts] = {9, 8, 7, 6};
constexpr int kSmallFontTenths[kPlotFonts] = {6, 5, 5, 4};

}  // namespace

PlotGeometry ComputePlotGeometry(const PlotRect& frame, int textSize, int lineGap, bool small) {
  PlotGeometry g;
  const int width = std::abs(frame.Width());
  const int height = std::abs(frame.Height());
  // Whole-number division drops the fraction: a width of 800 gives 12, not 12.5. An empty frame
  // gets 1 instead of a division by zero.
  g.sx = width > 0 ? kPlotSpace / width : 1;
  g.sy = height > 0 ? kPlotSpace / height : 1;
  g.pen = static_cast<int>((small ? 6 : 10) * lineGap * g.sx * 0.1);
  g.charUnit = textSize * g.sy;
  for (int i = 0; i < kPlotFonts; ++i) g.fontHeights[i] = (small ? kSmallFontTenths : kFontTenths)[i] * g.charUnit / 10;
  return g;
}

PlotRect InnerArea(const PlotGeometry& g, int font1AveCharWidth) {
  const int h0 = g.fontHeights[0];
  const int h1 = g.fontHeights[1];
  const int left = static_cast<int>(3 * g.pen + h0 + 5.0 * font1AveCharWidth * g.sx / g.sy);
  return {left, kPlotSpace - 4 * g.pen, kPlotSpace - 3 * g.pen, 6 * g.pen + h0 + h1};
}

}  // namespace zefa
