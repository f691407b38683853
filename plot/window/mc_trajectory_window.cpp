/*
 * Draws trajectories along the beam line into the cells of a Monte Carlo window. The constructor
 * ties the grid's callbacks to the window's cell geometry, MakeRun picks the run that fits the
 * mode, and CellsPrepared sizes the density matrix or the envelope once the cells are known. In
 * rate density mode the cell values and the export come from density_, otherwise from the count
 * matrix of the base window.
 */
#include "plot/window/mc_trajectory_window.h"

#include <cmath>
#include <vector>

#include "plot/spectrum_2d.h"

namespace zefa {

namespace {

// Events per timer slice: a rate-density event repaints every cell.
constexpr int kDensitySliceEvents = 20;
constexpr int kTrajectorySliceEvents = 500;

}  // namespace

TMcTrajectoryGraph::TMcTrajectoryGraph(QWidget* owner, int mode) : TMcTransGraph(owner, mode) {
  SetSliceEvents(mode == kPlotRateDensity ? kDensitySliceEvents : kTrajectorySliceEvents);
  // The callbacks read alongX and the geometry when they are called, so a later SetLineAlongX or
  // resize needs no new wiring.
  grid_.lineValue = [this](int L) { return grid_.alongX ? ColumnX(L) : RowY(L); };
  grid_.locate = [this](double x, double y) { return LocateCell(x, y); };
  grid_.yPosition = [this](double t) { return Plot(0).DataToY(t); };
  grid_.yValue = [this](int p) {
    const double v = Plot(0).YToAxisUnclamped(p);
    // A logarithmic axis gives the exponent, so 2 comes back as 100.
    return Plot(0).YLog() ? std::pow(10.0, v) : v;
  };
}

TMcTrajectoryGraph::~TMcTrajectoryGraph() = default;

void TMcTrajectoryGraph::SetEnvelopeKind(int kind, const EnvelopeOptions& options) {
  envelopeKind_ = kind;
  envelopeOptions_ = options;
}

ClassLegendMode29& TMcTrajectoryGraph::Legend() {
  ClassLegendMode29* legend = PlotCount() > 0 ? Plot(0).DensityLegend() : nullptr;
  return legend ? *legend : ownLegend_;
}

std::unique_ptr<McSliceRun> TMcTrajectoryGraph::MakeRun(McEventSource& source) {
  const auto paint = [this](int index, int k) { CellRaster().PaintCell(index, k); };
  if (Mode() == kPlotTrajectoryCounts)
    return std::make_unique<McTrajectoryCountRun>(
        [this] { return SampleEnvelope(); }, grid_, CountMatrix(), RunCounters(), paint, [this](int events) {
          if (Records() && envelope_) Records()->PrefetchEnvelopes(events, *envelope_, envelopeKind_, envelopeOptions_);
        });
  // Records() is set by now, because SetRecords stores its pointer before it passes the source on.
  if (Records()) Records()->SetKeepProfiles(true);
  const auto profiles = [this](int isotope) { return Records() ? Records()->Profiles(isotope) : McProfiles{}; };
  return std::make_unique<McRateDensityRun>(source, profiles, grid_, density_, RunCounters(), paint,
                                            [this] { ShowDensityLevels(); });
}

const distribution* TMcTrajectoryGraph::SampleEnvelope() {
  if (!Records() || !envelope_) return nullptr;
  // Null tells the caller that no event was accepted; a result other than 1 counts as that.
  return Records()->NextEnvelope(*envelope_, envelopeKind_, envelopeOptions_) == 1 ? envelope_.get() : nullptr;
}

void TMcTrajectoryGraph::CellsPrepared(bool fresh) {
  const McCellMatrix& cells = CountMatrix();
  grid_.cellsAlong = grid_.alongX ? cells.Columns() : cells.Rows();
  if (Mode() == kPlotTrajectoryCounts) {
    const int n = grid_.cellsAlong;
    // One point at each cell centre takes one interval fewer than cells: 100 cells give 99
    // intervals from the first centre to the last.
    envelope_ = n >= 2 ? CreateEnvelope(grid_.lineValue(0), grid_.lineValue(n - 1), n - 1) : nullptr;
    TMcTransGraph::CellsPrepared(fresh);
    return;
  }
  const double dx = cells.Columns() >= 2 ? ColumnX(1) - ColumnX(0) : 1;
  const double dy = cells.Rows() >= 2 ? RowY(1) - RowY(0) : 1;
  ClassLegendMode29& legend = Legend();
  legend.SetCellScales(dx, dy, grid_.alongX);
  grid_.cellScale = legend.x.scale * legend.y.scale;
  // Fresh cells start the matrix and the records' sums together, so weights and sums describe the
  // same events; kept cells are just repainted.
  if (fresh) {
    density_.Reset(cells.Columns(), cells.Rows(), Plot(0).GetZScale().log);
    ShowDensityLevels();
    if (Records()) Records()->ClearSums();
    return;
  }
  density_.RepaintAll([this](int index, int k) { CellRaster().PaintCell(index, k); });
}

double TMcTrajectoryGraph::CellValue(int index) const {
  if (Mode() == kPlotRateDensity) return index < density_.CellCount() ? density_.Value(index) : 0;
  return TMcTransGraph::CellValue(index);
}

double TMcTrajectoryGraph::ContourAreaScale() const {
  return Mode() == kPlotRateDensity ? Legend().AreaScale() : 0;
}

double TMcTrajectoryGraph::ProjectionDivisor(bool ontoY) const {
  if (Mode() != kPlotRateDensity) return 1;
  // A projection onto y sums along x, so it is divided by the x scale, and the other way round.
  return ontoY ? Legend().x.scale : Legend().y.scale;
}

int TMcTrajectoryGraph::ExportCells(const std::string& path, int formatFlag) {
  if (Mode() != kPlotRateDensity) return TMcTransGraph::ExportCells(path, formatFlag);
  std::vector<float> values(static_cast<std::size_t>(density_.CellCount()));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(density_.Value(static_cast<int>(i)));
  return ExportSpectrum2D(path, formatFlag, Mode(), density_.Columns(), density_.Rows(), values, Plot(0).HomeX(),
                          Plot(0).HomeY());
}

void TMcTrajectoryGraph::ShowDensityLevels() {
  if (PlotCount() == 0) return;
  // The scale goes in first because the colour scale is computed from it.
  Plot(0).GetZScale() = density_.Scale();
  Plot(0).ComputeColourScale();
}

}  // namespace zefa
