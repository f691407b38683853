/*
 * Builds the plot's Arial fonts from the heights held in its geometry and passes on the
 * window-printing flag.
 */
#include "plot/painting/plot_fonts.h"

#include "views/window_printout.h"

namespace zefa {

ui::FontSpec PlotFont(const TMyPlot& plot, int i) {
  ui::FontSpec font;
  font.face = "Arial";
  font.height = plot.Geometry().fontHeights[i];
  font.weight = i == 0 ? 700 : 400;
  return font;
}

bool PlotPrinting() { return gWindowPrinting; }

}  // namespace zefa
