#pragma once
// TMcTrajectoryGraph: the Monte Carlo trajectory plots, where one axis is the
// position along the beam line. In mode 29 (rate density) every passed event
// adds its deposition weight along the layer per unit of the coordinate
// across the line, the cells hold the mean per passed event and 17 levels
// follow their range; in mode 30 (trajectory counts) every event the envelope
// sampler accepts counts once in each cell its trajectory crosses. The events
// come from the window's record set.

#include <memory>

#include "plot/mc_density_legend.h"
#include "plot/mc_density_matrix.h"
#include "plot/mc_records.h"
#include "plot/mc_trajectory_run.h"
#include "plot/window/mc_transmission_window.h"

namespace zefa {

class TMcTrajectoryGraph : public TMcTransGraph {
  Q_OBJECT

 public:
  // mode: kPlotRateDensity or kPlotTrajectoryCounts.
  TMcTrajectoryGraph(QWidget* owner, int mode);
  ~TMcTrajectoryGraph() override;

  // The line runs along the horizontal axis (else the vertical one).
  void SetLineAlongX(bool alongX) { grid_.alongX = alongX; }
  bool LineAlongX() const { return grid_.alongX; }
  // Mode 30: the ray coordinate the envelope follows (a kind of ComputeEnvelope).
  void SetEnvelopeKind(int kind, const EnvelopeOptions& options);

  const McDensityMatrix& Density() const { return density_; }
  // Mode 30: one point per cell along the line; null before the cells are laid out.
  const distribution* Envelope() const { return envelope_.get(); }
  // The value a cell shows: its count, or in mode 29 its mean weight.
  double CellShown(int index) const { return CellValue(index); }

 protected:
  std::unique_ptr<McSliceRun> MakeRun(McEventSource& source) override;
  void CellsPrepared(bool fresh) override;
  double CellValue(int index) const override;
  double ContourAreaScale() const override;
  double ProjectionDivisor(bool ontoY) const override;
  // Mode 29 writes the cell values as floats.
  int ExportCells(const std::string& path, int formatFlag) override;

 private:
  // The legend of the first plot, or the window's own when the plot has none.
  ClassLegendMode29& Legend();
  const ClassLegendMode29& Legend() const { return const_cast<TMcTrajectoryGraph*>(this)->Legend(); }
  // The plot's colour legend shows the levels of the density matrix.
  void ShowDensityLevels();
  // Transports one event of a drawn isotope into the envelope.
  const distribution* SampleEnvelope();

  McLineGrid grid_;
  McDensityMatrix density_;
  std::unique_ptr<distribution> envelope_;
  int envelopeKind_ = 0;
  EnvelopeOptions envelopeOptions_;
  ClassLegendMode29 ownLegend_{"", "", "", "", "", ""};
};

}  // namespace zefa
