/*
 * Turns a counting grid of two ray coordinates into a finished chart plot. The grid is filled
 * first, because the range, the cells and the corners of the summing rectangle are all taken from
 * it. The cells go into the plot before the rectangle, so that its statistics are computed over
 * them.
 */
#include "plot/moter_phase_space_plot.h"

#include <memory>

#include "plot/contour.h"

namespace zefa {

std::string MoterAxisTitle(int coordinate, const std::string& locationText) {
  return std::string(MoterCoordinateTitle(coordinate)) + " :  " + locationText;
}

int FillMoterPhaseSpacePlot(TMyPlot& plot, const MoterFrame& frame, MOTER_struct_plot& grid, const std::string& xTitle,
                            const std::string& yTitle) {
  const int filled = grid.Fill();
  const MoterRange range = MoterPhaseSpaceRange(grid);
  plot.SetLayout(frame.left, frame.top, frame.right, frame.bottom, 2, range.xLow, range.xHigh, range.yLow, range.yHigh,
                 false, true, false);
  if (filled > 0) {
    plot.SetCells(grid.n * grid.n, grid.centreX.data(), grid.halfX.data(), grid.centreY.data(), grid.halfY.data(),
                  grid.count.data(), false, kPlotChart, nullptr, nullptr);
  }
  plot.SetAxisTitles(xTitle.c_str(), yTitle.c_str());
  auto rectangle = std::make_unique<Contour>();
  for (const auto& corner : MoterContourCorners(range, grid)) rectangle->AddPoint(corner[0], corner[1], true);
  rectangle->Close();
  plot.SetContour(std::move(rectangle));
  plot.ComputeContour();
  // The limits are set after the cells, and the tables are then rebuilt from them; an empty grid
  // on a plot without a colour scale leaves nothing to rebuild.
  ZScale& z = plot.GetZScale();
  z.log = false;
  z.linearMin = 1;
  z.linearStep = 1;
  plot.ComputeColourScale();
  return filled;
}

}  // namespace zefa
