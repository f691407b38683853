/*
 * Runs a Monte Carlo plot in short slices, between which the window handles its events. The
 * commands go through control_, which holds the run state; starting or continuing sets a timer,
 * and each RunSlice lets run_ count events into matrix_ and paint their cells into raster_. Paint
 * then draws that image over cellArea_. These three describe one grid, so a change of columns or
 * rows has to lay the area and reset matrix and raster together, before CellsPrepared reads cell
 * positions.
 */
#include "plot/window/monte_carlo_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/calculation_hold.h"
#include "foundation/escape_poll.h"
#include "plot/colour_scale.h"
#include "plot/contour.h"
#include "plot/mc_statistics_box.h"
#include "plot/projection.h"
#include "plot/spectrum_2d.h"
#include "platform/ui/dialog_watch.h"
#include "platform/ui/file_dialogs.h"
#include "settings/program_paths.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/plot_window_commands.h"
#include "settings/plot_options.h"

namespace zefa {

namespace {

constexpr int kRunTimer = 1;
constexpr int kWaitingInterval = 50;  // ms between looks while no slice may run
constexpr double kRepaintInterval = 0.1;  // s between repaints of a running run
constexpr int kEscapeKey = Qt::Key_Escape;
// Overwrite prompt, hidden read-only box, path and file must exist.
constexpr unsigned kSpectrumDialogFlags = 0x1806;

// The format flag of a spectrum file by the filter its extension belongs to:
// 0 VOTH ASCII (.spa), 1 and 2 the two ASCII text lines.
int SpectrumFormatFlag(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext == ".txt" ? 1 : ext == ".dat" ? 2 : 0;
}

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The colour list (or grey list) as 0xAARRGGBB pixels, one per count class.
CountColours ClassColours(bool colours) {
  const auto& list = colours ? ColourList() : GreyList();
  CountColours out{};
  for (int k = 0; k < kColourLevels; ++k) {
    const ColourWord c = list[k];
    // The alpha byte makes the cell opaque, and the order matches the Format_ARGB32 image in
    // Paint: red 255, green 128, blue 0 gives 0xffff8000.
    out[k] = 0xff000000u | (ui::Red(c) << 16) | (ui::Green(c) << 8) | ui::Blue(c);
  }
  return out;
}

}  // namespace

// modalDepth_ keeps how many modal dialogs were open at creation; SliceMayRun measures later
// dialogs against it.
TMcGraph::TMcGraph(QWidget* owner, int mode, int variant)
    : TGraph(owner, mode, variant), control_(mode, *this), modalDepth_(ui::ModalDialogDepth()) {
  runButton_ = new QPushButton("Start", this);
  runButton_->setProperty("id", kCmStartRun);
  runButton_->setFocusPolicy(Qt::NoFocus);
  connect(runButton_, &QPushButton::clicked, this, [this] { control_.PressRunButton(); });
  OnCommand(kCmStartRun, [this] {
    // PrepareRun comes first because a derived window may make its run there, which Begin below
    // then starts.
    PrepareRun();
    ShowToolBox(false);
    if (Mode() == kPlotMcFission) gFissionRunState = 1;
    if (run_) run_->Begin(NowSeconds());
    ScheduleSlices(false);
  });
  OnCommand(kCmStopRun, [this] {
    KillTimer(kRunTimer);
    if (matrix_.CellCount() > 0) {  // the legend's levels up to the top count, as the statistics give it
      // Cells painted early in the run carry the class of the levels then in force; clearing and
      // repainting gives the counted cells their class under the final ones.
      raster_.Clear();
      CellsPrepared(false);
    }
    Invalidate(false);  // what was counted up to the stop
    // Takes a running 1 down to 0 but leaves -1 and -2, which tell how the run ended.
    if (Mode() == kPlotMcFission) gFissionRunState = std::min(gFissionRunState, 0);
    control_.CmStopAcquisition();
  });
  OnCommand(kCmContinueRun, [this] {
    PrepareCells();  // the counted cells again, each with its strict class
    control_.CmContinueAcquisition();
    if (run_) run_->Begin(NowSeconds());
    ScheduleSlices(false);
  });
  OnCommand(kCmPauseMonteCarlo, [this] { control_.CmPauseMonteCarlo(); });
  OnCommand(kCmSwapAxes, [this] { SwapAxes(); });
}

TMcGraph::~TMcGraph() = default;

void TMcGraph::SetEventSource(std::unique_ptr<McEventSource> source) {
  // Stored first, because MakeRun gets a reference to the member's object, which has to live as
  // long as the run.
  source_ = std::move(source);
  run_ = MakeRun(*source_);
}

std::unique_ptr<McSliceRun> TMcGraph::MakeRun(McEventSource& source) {
  auto run = std::make_unique<McCountingRun>(
      Mode(), source, matrix_, counters_, [this](double x, double y) { return LocateEvent(x, y); },
      [this](int index, int k) { raster_.PaintCell(index, k); });
  run->SetAutomatic(automatic_, eventLimit_);
  return run;
}

void TMcGraph::SendCommand(int id) { Send(this, id); }

void TMcGraph::SetRunButtonImage(McRunButtonImage image) {
  static constexpr const char* kTexts[] = {"Start", "Stop", "Continue"};
  runButton_->setText(kTexts[static_cast<int>(image)]);
}

void TMcGraph::ShowToolBox(bool show) {
  if (ToolBox()) ToolBox()->setVisible(show);
}

void TMcGraph::SetPlotsRunState(int state) {
  SetMonteCarloState(state);
  for (int i = 0; i < PlotCount(); ++i) Plot(i).SetMcRunState(state);
}

void TMcGraph::InvalidateRunButton() { runButton_->update(); }

void TMcGraph::RepaintAll() { Invalidate(true); }

int TMcGraph::CellSide() const {
  // A setting below 1 counts as 1, so the side is at least 2 pixels and the divisions by side_
  // have a divisor above zero; a setting of 3 gives 6.
  const int pixel = std::max(Mode() == 27 || Mode() >= 28 ? gMCPixelTrans : gMCPixel, 1);
  return 2 * pixel;
}

ui::Size TMcGraph::CellRoom() const {
  const PlotRect& inner = const_cast<TMcGraph*>(this)->Plot(0).InnerDevice();
  // One pixel on each side is left to the frame: an inner area from 100 to 501 has room for 399.
  // Top and bottom may come in either order, hence the absolute value.
  return {std::max(inner.right - inner.left - 2, 0), std::max(std::abs(inner.bottom - inner.top) - 2, 0)};
}

void TMcGraph::LayCells(int columns, int rows) {
  const PlotRect& inner = Plot(0).InnerDevice();
  const int top = std::min(inner.top, inner.bottom) + 1;
  // With a side of 4 and a room of 399, 99 columns take 396 pixels and 3 stay empty. If the room
  // grows to 600, 600 / 4 no longer gives 99, so the same 99 columns are stretched over all 600.
  const ui::Size room = CellRoom();
  // Whole cells of their side while the room holds that grid; else the grid stretched over the room.
  cellArea_ = {inner.left + 1, top, inner.left + 1 + (room.cx / side_ == columns ? columns * side_ : room.cx),
               top + (room.cy / side_ == rows ? rows * side_ : room.cy)};
}

void TMcGraph::PrepareCells() {
  raster_.SetColours(ClassColours(Plot(0).Colours()));
  // No cells yet, another cell side or changed axes make the old counts unusable, and the grid
  // starts anew; otherwise the counts stay and only their area and colours are renewed.
  if (matrix_.CellCount() == 0 || CellSide() != side_ || Plot(0).AxesChanged()) {
    // Events of a run started before the window could lay its cells still count.
    if (matrix_.CellCount() > 0) counters_ = {};
    side_ = CellSide();
    const int columns = CellRoom().cx / side_, rows = CellRoom().cy / side_;
    // The area and the matrix size must both be set before CellsPrepared, as overrides of it ask
    // ColumnX and RowY, which use both.
    LayCells(columns, rows);
    matrix_.Reset(columns, rows);
    raster_.Reset(columns, rows, side_);
    Plot(0).ClearAxesChanged();
    CellsPrepared(true);
    return;
  }
  LayCells(matrix_.Columns(), matrix_.Rows());
  raster_.Clear();
  CellsPrepared(false);
}

void TMcGraph::RestartCounting(const std::string& notice) {
  counters_ = {};
  if (matrix_.CellCount() > 0) {
    matrix_.Reset(matrix_.Columns(), matrix_.Rows());
    raster_.Reset(matrix_.Columns(), matrix_.Rows(), side_);
    CellsPrepared(true);
  }
  if (run_) run_->Begin(NowSeconds());
  // The first title is kept, so a second notice takes the place of the first and is not added to
  // it.
  if (titleBeforeNotice_.empty()) titleBeforeNotice_ = Title();
  SetTitle((titleBeforeNotice_ + "  --  " + notice).c_str());
  Invalidate(true);
}

void TMcGraph::SwapAxes() {
  for (int i = 0; i < PlotCount(); ++i) Plot(i).SwapAxes();
  axesSwapped_ = !axesSwapped_;
  if (matrix_.CellCount() > 0) {
    // The counts transposed cell for cell: the grid of rows x columns is
    // stretched over the room, so that a second swap gives back the first.
    const int columns = matrix_.Columns(), rows = matrix_.Rows();
    // Copied, since the Reset below drops the counts that are still to be moved.
    const std::vector<std::uint16_t> counts(matrix_.Counts().begin(), matrix_.Counts().end());
    LayCells(rows, columns);
    matrix_.Reset(rows, columns);
    raster_.Reset(rows, columns, side_);
    // Without this the next PrepareCells could take the swap for an axis change and throw the
    // counts away.
    Plot(0).ClearAxesChanged();
    for (int i = 0; i < columns * rows; ++i) {
      // Column and row trade places: with 3 columns and 2 rows, cell 2 (column 2, row 0) goes to 2
      // * 2 + 0 = 4, which is column 0, row 2 of the new grid.
      const int transposed = (i % columns) * rows + i / columns;
      for (int n = 0; n < counts[i]; ++n) matrix_.Add(transposed);
    }
    CellsPrepared(false);
  }
  RepaintAll();
}

void TMcGraph::CellsPrepared(bool fresh) {
  if (!fresh) {
    // The levels come first, because the class a cell is painted with depends on them.
    matrix_.UpdateLevels();
    matrix_.RepaintCounted([this](int index, int k) { raster_.PaintCell(index, k); });
  }
  ShowCountLevels();
}

void TMcGraph::ShowCountLevels() {
  if (PlotCount() > 0) Plot(0).SetCountLevels(matrix_.Levels());
}

// Goes from data to logical to device coordinates and then to a cell index, counted row by row
// from the bottom left. A point outside the cells, or a plot without extent, gives -1.
int TMcGraph::LocateCell(double x, double y) const {
  if (matrix_.CellCount() == 0) return -1;
  const TMyPlot& plot = const_cast<TMcGraph*>(this)->Plot(0);
  const PlotRect& logical = plot.Inner();
  const PlotRect& device = plot.InnerDevice();
  if (logical.right == logical.left || logical.top == logical.bottom) return -1;
  const double dx = device.left + (plot.DataToX(x) - logical.left) * double(device.right - device.left) /
                                      (logical.right - logical.left);
  const double dy = device.top + (plot.DataToY(y) - logical.top) * double(device.bottom - device.top) /
                                     (logical.bottom - logical.top);
  // Right and bottom are excluded, so the column and row computed below stay under Columns() and
  // Rows().
  if (dx < cellArea_.left || dx >= cellArea_.right || dy < cellArea_.top || dy >= cellArea_.bottom) return -1;
  const int column = static_cast<int>((dx - cellArea_.left) * matrix_.Columns() / (cellArea_.right - cellArea_.left));
  const int row = static_cast<int>((cellArea_.bottom - 1 - dy) * matrix_.Rows() / (cellArea_.bottom - cellArea_.top));
  return row * matrix_.Columns() + column;
}

// The way back from LocateCell, by way of whole logical units; on a logarithmic axis the plot
// gives an exponent, which is raised to the coordinate.
double TMcGraph::XAtDevice(double dx) const {
  const TMyPlot& plot = const_cast<TMcGraph*>(this)->Plot(0);
  const PlotRect& logical = plot.Inner();
  const PlotRect& device = plot.InnerDevice();
  const int lx = static_cast<int>(logical.left + (dx - device.left) * (logical.right - logical.left) /
                                                     double(device.right - device.left));
  const double v = plot.XToAxis(lx);
  return plot.XLog() ? std::pow(10.0, v) : v;
}

double TMcGraph::YAtDevice(double dy) const {
  const TMyPlot& plot = const_cast<TMcGraph*>(this)->Plot(0);
  const PlotRect& logical = plot.Inner();
  const PlotRect& device = plot.InnerDevice();
  const int ly = static_cast<int>(logical.top + (dy - device.top) * (logical.bottom - logical.top) /
                                                    double(device.bottom - device.top));
  const double v = plot.YToAxis(ly);
  return plot.YLog() ? std::pow(10.0, v) : v;
}

TMcGraph::CellSize TMcGraph::CellSizeAt(ui::Point point) const {
  if (matrix_.CellCount() == 0) return {0, 0};
  const double w = double(cellArea_.right - cellArea_.left) / matrix_.Columns();
  const double h = double(cellArea_.bottom - cellArea_.top) / matrix_.Rows();
  // Measured as the step of one cell at this point, because on a logarithmic axis equal cells
  // cover unequal widths.
  return {std::fabs(XAtDevice(point.x + w) - XAtDevice(point.x)), std::fabs(YAtDevice(point.y + h) - YAtDevice(point.y))};
}

double TMcGraph::ColumnX(int column) const {
  // The half gives the centre of the cell: 10 columns over 100 pixels from 50 put column 0 at 55.
  // RowY does the same upwards from the bottom edge.
  return XAtDevice(cellArea_.left + (column + 0.5) * (cellArea_.right - cellArea_.left) / matrix_.Columns());
}

double TMcGraph::RowY(int row) const {
  return YAtDevice(cellArea_.bottom - (row + 0.5) * (cellArea_.bottom - cellArea_.top) / matrix_.Rows());
}

void TMcGraph::ComputeMatrixContour() {
  Contour* contour = PlotCount() > 0 ? Plot(0).GetContour() : nullptr;
  if (!contour || !contour->Closed()) return;
  const PlotRect& device = Plot(0).InnerDevice();
  if (device.right == device.left || device.bottom == device.top) return;
  std::vector<ContourCell> cells;
  for (int i = 0; i < matrix_.CellCount(); ++i) {
    const double v = CellValue(i);
    if (v == 0) continue;
    cells.push_back({ColumnX(i % matrix_.Columns()), RowY(i / matrix_.Columns()), v});
  }
  contour->ComputeStatistics(cells, ContourAreaScale());
}

bool TMcGraph::CanProject() const { return control_.State() != kMcNotStarted && matrix_.CellCount() > 0; }

std::unique_ptr<distribution2> TMcGraph::ProjectFirstPlot(int kind, ValueRange& range) {
  const TMyPlot& plot = Plot(0);
  const PlotRect& device = plot.InnerDevice();
  if (device.right == device.left || device.bottom == device.top || range.low == range.high) return nullptr;
  const bool onY = ProjectsOntoY(kind);
  const int points = onY ? matrix_.Rows() : matrix_.Columns();
  if (points < 2) return nullptr;
  // The range passed in is only tested for being empty; the caller gets back the centres of the
  // first and last cell, with one interval fewer than points.
  range = onY ? ValueRange{RowY(0), RowY(points - 1)} : ValueRange{ColumnX(0), ColumnX(points - 1)};
  auto projection = std::make_unique<distribution2>(range.low, range.high, points - 1, "proj");
  for (int i = 0; i < points; ++i) projection->SetX(i, onY ? RowY(i) : ColumnX(i));  // logarithmic axes too
  projection->UpdateRange();
  const ProjectionArea area{{plot.Scale().XLowValue(), plot.Scale().XHighValue()},
                            {std::min(RowY(0), RowY(matrix_.Rows() - 1)), std::max(RowY(0), RowY(matrix_.Rows() - 1))},
                            plot.GetContour()};
  const double divisor = ProjectionDivisor(onY);
  ProjectMatrix(
      kind, matrix_.Columns(), matrix_.Rows(), [this, divisor](int i) { return CellValue(i) / divisor; },
      [this](int c) { return ColumnX(c); }, [this](int r) { return RowY(r); }, area, *projection);
  return projection;
}

bool TMcGraph::SliceMayRun() const {
  // A calculation's workers and the calculation itself read what a slice may
  // replace. A modal dialog the window was not opened from (a matter dialog
  // editing its block in place) may still be cancelled: what it changed is
  // judged once, at the first slice after it closed.
  return !CalculationHeld() && ui::ModalDialogDepth() <= modalDepth_;
}

void TMcGraph::ScheduleSlices(bool waiting) {
  waiting_ = waiting;
  SetTimer(kRunTimer, waiting ? kWaitingInterval : 0);
}

void TMcGraph::RunSlice() {
  if (!run_ || !McRunGoing(control_.State())) return;
  if (!SliceMayRun()) {
    // Scheduled once on entering the wait; later looks leave the slow timer as it is.
    if (!waiting_) ScheduleSlices(true);
    return;
  }
  if (waiting_) ScheduleSlices(false);
  // Comes before the slice, so that its events are counted under the settings in force; an
  // override may start the counting anew here.
  FollowSettings();
  const McSliceRun::Stop stop = run_->RunSlice(sliceEvents_);
  const double now = NowSeconds();
  if (run_->SampleRates(now)) ComputeMatrixContour();
  ShowCountLevels();  // the run raises them as its top count grows
  // Painting from the run is limited to about ten times a second, so that short slices are not
  // slowed by a repaint each.
  if (now - lastRepaint_ >= kRepaintInterval) {
    lastRepaint_ = now;
    Invalidate(false);
  }
  if (stop == McSliceRun::Stop::kSliceDone) return;
  // An Escape seen during the slice (-2) stands.
  if (stop == McSliceRun::Stop::kEventLimit) gFissionRunState = std::min(gFissionRunState, -1);
  control_.CmPauseMonteCarlo();
  if (stop == McSliceRun::Stop::kSourceFinished) SourceFinished();
  if (stop != McSliceRun::Stop::kEventLimit) return;
  closedByRun_ = true;
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMcGraph::StopOnEscape() {
  // For an automatic fission run Escape also ends the calculation: -2 marks this, and RunSlice
  // does not raise it to -1.
  if (Mode() == kPlotMcFission && automatic_) {
    gAbortCalculation = 1;
    gFissionRunState = -2;
    control_.CmPauseMonteCarlo();
    closedByRun_ = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  control_.CmPauseMonteCarlo();
}

void TMcGraph::closeEvent(QCloseEvent* event) {
  TGraph::closeEvent(event);
  // A refused close must leave the timer alone, or the run would stand still while its state says
  // it goes on.
  if (event->isAccepted()) KillTimer(kRunTimer);
}

void TMcGraph::EvTimer(int id) {
  if (id == kRunTimer) RunSlice();
}

bool TMcGraph::EvKeyDown(int key) {
  if (key == kEscapeKey && McRunGoing(control_.State())) {
    StopOnEscape();
    return true;
  }
  return TGraph::EvKeyDown(key);
}

void TMcGraph::EvLButtonDown(unsigned flags, ui::Point point) {
  // A click in the window works as Start only before the first run and not while a contour is
  // edited; otherwise it goes on to the base class.
  if (!ContourEditing() && control_.State() == kMcNotStarted && control_.ClickPresses(false)) {
    control_.PressRunButton();
    return;
  }
  TGraph::EvLButtonDown(flags, point);
}

void TMcGraph::EvSize(ui::Size client) {
  TGraph::EvSize(client);
  runButton_->adjustSize();
  runButton_->move(client.cx - runButton_->width() - 6, 6);
}

void TMcGraph::Paint(ui::DC& dc, bool erase, const ui::Rect& rect) {
  // The figures are handed over first, because the base class paints them.
  ShowStatistics();
  TGraph::Paint(dc, erase, rect);
  if (control_.State() == kMcNotStarted || PlotCount() == 0) return;
  // A run can start before the window has its size, so the first paint lays the cells.
  if (matrix_.CellCount() == 0 || CellSide() != side_)
    PrepareCells();
  else
    LayCells(matrix_.Columns(), matrix_.Rows());  // a resized window shows the same cells
  if (raster_.Width() > 0 && raster_.Height() > 0) {
    const QImage image(reinterpret_cast<const uchar*>(raster_.Pixels()), raster_.Width(), raster_.Height(),
                       QImage::Format_ARGB32);
    dc.StretchImage(image, dc.DPtoLP(ui::Rect{cellArea_.left, cellArea_.top, cellArea_.right, cellArea_.bottom}));
  }
  PaintOverCells(dc);
  PaintContourOverlays(dc);
}

void TMcGraph::PaintOverCells(ui::DC& dc) {
  if (PlotCount() == 0) return;
  TMyPlot& first = Plot(0);
  PaintOverPlots(dc, [&](TMyPlot& plot) {
    if (&plot == &first) plot.PaintLabelOverlay(dc);
  });
}

void TMcGraph::CmSaveSpectrum() {
  if (PlotCount() != 1) return;
  // Before a run there are no cells to export; a spot plot then saves its text instead.
  if (control_.State() == kMcNotStarted) {
    if (Mode() == kPlotSpots) CmSaveText();
    return;
  }
  ui::FileDialogData data{kSpectrumDialogFlags,
                          "2D: VOTH ASCII  (*.spa)|*.spa|2D: ASCII text  (*.txt)|*.txt|2D: ASCII text  (*.dat)|*.dat|",
                          gSpectraFolder, "*", SpectrumFileName()};
  if (!ui::ChooseFileToSave(data)) return;
  SetSpectrumFileName(data.fileName);
  ExportCells(data.fileName, SpectrumFormatFlag(data.fileName));
}

int TMcGraph::ExportCells(const std::string& path, int formatFlag) {
  return ExportSpectrum2D(path, formatFlag, Mode(), matrix_.Columns(), matrix_.Rows(), matrix_.Counts(),
                          Plot(0).HomeX(), Plot(0).HomeY());
}

void TMcGraph::ShowStatistics() {
  if (PlotCount() == 0) return;
  std::vector<McStatisticsLine> lines;
  if (control_.State() != kMcNotStarted) {
    McRates rates;
    if (run_) rates.current = run_->CurrentRate(), rates.average = run_->AverageRate();
    AddRateFigures(rates);
    lines = McStatisticsLines(Mode(), counters_, rates);
  }
  Plot(0).SetRunStatistics(std::move(lines));
}

}  // namespace zefa
