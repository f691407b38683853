#pragma once
// The sizes a plot derives from its frame and the window's text units at
// every paint: pen width, character unit, the four font heights and the inner
// plotting area, all in the plot's logical space (0..10000 over the frame, y up).

#include <array>

#include "plot/plot_content.h"

namespace zefa {

inline constexpr int kPlotSpace = 10000;
inline constexpr int kPlotFonts = 4;
// The width right of a frame that a colour legend takes, in plot units.
inline constexpr int kColourLegendRoom = 1100;

struct PlotGeometry {
  int sx = 1;  // logical units per layout unit across
  int sy = 1;  // and upward
  int pen = 0;
  int charUnit = 0;
  std::array<int, kPlotFonts> fontHeights{};
};

// Scales, pen width and font heights of a frame (layout units) for the
// window's TextSize and LineGap; small when three or more plots are visible.
PlotGeometry ComputePlotGeometry(const PlotRect& frame, int textSize, int lineGap, bool small);

// The inner plotting area, given the measured average character width of font 1.
PlotRect InnerArea(const PlotGeometry& g, int font1AveCharWidth);

}  // namespace zefa
