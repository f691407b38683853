#pragma once
// TMcGraph: a plot window that runs a Monte Carlo counting run on its first
// plot. The run button starts, pauses and continues the run (McRunControl);
// while it runs a zero-interval timer runs slices of events (McCountingRun)
// that paint the cells whose class rises into a backing image, which the
// paint shows over the plot's inner area with the run statistics box. No
// input is dropped: resizing, clicks and keys reach the window between slices.
// A slice is work like a command: none runs while a calculation holds the
// program (its Escape polls, a scan's pause, a batch) or while a modal dialog
// runs that the window was not opened from; the run waits and goes on after.

#include <QPushButton>
#include <memory>
#include <string>

#include "plot/mc_cell_raster.h"
#include "plot/mc_counting_run.h"
#include "plot/mc_run_control.h"
#include "plot/mc_statistics_box.h"
#include "plot/window/graph_window.h"

namespace zefa {

// The pause request of the Monte Carlo painting.
inline constexpr int kCmPauseMonteCarlo = 7451;

class TMcGraph : public TGraph, public McRunWindow {
  Q_OBJECT

 public:
  TMcGraph(QWidget* owner, int mode, int variant);
  ~TMcGraph() override;

  // The run's events; the window owns the source.
  void SetEventSource(std::unique_ptr<McEventSource> source);
  // An automatic two-fragment run of the batch tools, stopped after eventLimit
  // tried events; set before the event source.
  void SetAutomatic(bool automatic, double eventLimit = kAutomaticRunEventLimit) {
    automatic_ = automatic;
    eventLimit_ = eventLimit;
  }
  // The run closed the window itself (its event limit, or Escape in an automatic run).
  bool ClosedByRun() const { return closedByRun_; }
  // Events per timer slice.
  void SetSliceEvents(int events) { sliceEvents_ = events; }

  McRunControl& RunControl() { return control_; }
  const McCounters& Counters() const { return counters_; }
  const McCellMatrix& Matrix() const { return matrix_; }
  const McCellRaster& Raster() const { return raster_; }
  QPushButton* RunButton() const { return runButton_; }
  // Runs one slice as the timer does; the window repaints at most every 0.1 s while the
  // run goes and once when it stops. Where no slice may run it only waits.
  void RunSlice();
  // No calculation holds the program and no modal dialog runs but those the window was opened from.
  bool SliceMayRun() const;

  // McRunWindow
  void SendCommand(int id) override;
  void SetRunButtonImage(McRunButtonImage image) override;
  void ShowToolBox(bool show) override;
  void SetPlotsRunState(int state) override;
  void InvalidateRunButton() override;
  void RepaintAll() override;

  // The counted cells as a two-dimensional spectrum file; before the run an
  // identification window saves its spots as text.
  void CmSaveSpectrum() override;

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  bool EvKeyDown(int key) override;
  void EvTimer(int id) override;

 protected:
  // A closed window runs no further events.
  void closeEvent(QCloseEvent* event) override;
  // Runs when the run starts, before the first slice; may set the event source.
  virtual void PrepareRun() {}
  // Before each slice: the source follows the settings in force (RestartCounting when
  // what it counts changed).
  virtual void FollowSettings() {}
  // The counts, cells and rates start afresh; the title says why (the notice) until
  // the window's next one.
  void RestartCounting(const std::string& notice);
  // The source gave all it will (McEventSource::Finished) and the run paused.
  virtual void SourceFinished() {}
  // The run of the source's events; by default counting each passed pair.
  virtual std::unique_ptr<McSliceRun> MakeRun(McEventSource& source);
  // The cells were laid out again: fresh after a reset, else the counted
  // cells are repainted each with its strict class; the plot's legend shows
  // the count levels.
  virtual void CellsPrepared(bool fresh);
  // Draws over the counted cells of a started run, before the contour: the
  // identification labels of the first plot.
  virtual void PaintOverCells(ui::DC& dc);
  // What a cell holds (its count by default).
  virtual double CellValue(int index) const { return matrix_.Count(index); }
  // A contour's area is its sum divided by this (0: no area).
  virtual double ContourAreaScale() const { return 0; }
  // A projection's values are divided by this.
  virtual double ProjectionDivisor(bool /*ontoY*/) const { return 1; }
  // Writes the cells to a spectrum file (ExportSpectrum2D with the format
  // flag); by default the counts.
  virtual int ExportCells(const std::string& path, int formatFlag);
  // The beam and rate figures of the run statistics box (none by default).
  virtual void AddRateFigures(McRates& /*rates*/) const {}
  // Once a run has counted, the counted cells are what is projected.
  bool CanProject() const override;
  std::unique_ptr<distribution2> ProjectFirstPlot(int kind, ValueRange& range) override;

  McCellMatrix& CountMatrix() { return matrix_; }
  McCellRaster& CellRaster() { return raster_; }
  McCounters& RunCounters() { return counters_; }
  int LocateCell(double x, double y) const;
  // The cell of an event's pair (x to the horizontal axis as the run started,
  // to the vertical one after the axes were swapped).
  int LocateEvent(double x, double y) const { return axesSwapped_ ? LocateCell(y, x) : LocateCell(x, y); }
  // The plot values of the centre of a cell column and row.
  double ColumnX(int column) const;
  double RowY(int row) const;
  // The first plot's values at a device x and y inside its inner area.
  double XAtDevice(double dx) const;
  double YAtDevice(double dy) const;
  // The width and height of one cell in the first plot's values at a device point (0 before
  // the cells are laid).
  struct CellSize {
    double x = 0, y = 0;
  };
  CellSize CellSizeAt(ui::Point point) const;
  // The axes were swapped an odd number of times since the run started: an
  // event's x lies on the vertical axis.
  bool AxesSwapped() const { return axesSwapped_; }

 private:
  // The pixel side of a cell by the cell-size option.
  int CellSide() const;
  // The pixels inside the frame of the plot's inner area.
  ui::Size CellRoom() const;
  // Lays the grid of cells over the plot's inner area.
  void LayCells(int columns, int rows);
  // Sizes the cells to the plot's inner area: the first time, on new axes or a
  // new cell size it starts afresh, else it repaints the counted cells over
  // the area as it is now (a resized window keeps its counts).
  void PrepareCells();
  // The statistics of a closed contour of the first plot over the counted cells.
  void ComputeMatrixContour();
  // The count levels into the first plot's colour legend.
  void ShowCountLevels();
  // The run statistics box of the first plot, once the run has started.
  void ShowStatistics();
  void StopOnEscape();
  // The run's timer: at once while slices may run, else at the waiting interval.
  void ScheduleSlices(bool waiting);
  // Swaps the axes of the plots and moves every counted cell with them.
  void SwapAxes();

  McRunControl control_;
  std::unique_ptr<McEventSource> source_;
  std::unique_ptr<McSliceRun> run_;
  McCellMatrix matrix_;
  McCellRaster raster_;
  McCounters counters_;
  PlotRect cellArea_{};  // device pixels of the cells
  int side_ = 2;
  bool automatic_ = false;
  double eventLimit_ = kAutomaticRunEventLimit;
  bool closedByRun_ = false;
  bool axesSwapped_ = false;
  int sliceEvents_ = 20000;
  int modalDepth_ = 0;   // the modal dialogs running when the window was made
  bool waiting_ = false;  // the timer is at the waiting interval
  double lastRepaint_ = 0;  // s
  QPushButton* runButton_ = nullptr;
  std::string titleBeforeNotice_;  // the title a notice was added to; empty without one
};

}  // namespace zefa
