// The contour of a plot: ownership and the statistics over chart cells.
#include <vector>

#include "plot/contour.h"
#include "plot/my_plot.h"

namespace zefa {

void TMyPlot::SetContour(std::unique_ptr<Contour> contour) { contour_ = std::move(contour); }

void TMyPlot::ComputeContour() {
  if (!contour_ || !contour_->Closed()) return;
  contour_->ClearStatistics();
  if (mode_ != kPlotChart && mode_ != kPlotClassChart) return;
  std::vector<ContourCell> cells;
  cells.reserve(cells_.size());
  for (const PlotCell& c : cells_) cells.push_back({c.x, c.y, c.value});
  contour_->ComputeStatistics(cells);
}

}  // namespace zefa
