#pragma once
// TMyPlot: one plot of a plot window: its place in the window, axes and
// ranges, content (curves, cells or spots, by the plot mode), titles and
// unit, display options and the colour scale; the conversions between data
// values and the plot's logical space; the text exports. The plot copies
// everything it is given. Painting (Paint and the Draw* painters) goes through
// the window layer's drawing context and lives in plot/painting.

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/block_plot_position.h"
#include "plot/colour_scale.h"
#include "plot/mc_statistics_box.h"
#include "plot/plot_axis_scale.h"
#include "plot/plot_content.h"
#include "plot/plot_geometry.h"
#include "plot/spectrum_2d.h"
#include "settings/calibration.h"
#include "settings/chart_display_settings.h"

namespace zefa {

namespace ui {
class DC;
class Window;
}  // namespace ui
class TMyGlyphButton;
class Contour;
class ClassLegendMode29;

// Plot modes: which content a plot holds and how it is drawn.
inline constexpr int kPlotNoContent = -1;
inline constexpr int kPlotFragmentCurves = 0;
inline constexpr int kPlotGridCurves = 1;
inline constexpr int kPlotPointCurves = 2;
inline constexpr int kPlotSpectrum2D = 4;
inline constexpr int kPlotEventSpectrum = 5;
inline constexpr int kPlotPeaks = 6;
inline constexpr int kPlotSpots = 20;
inline constexpr int kPlotMcFission = 26;
inline constexpr int kPlotMcCatcher = 27;
inline constexpr int kPlotMcTransmission = 28;
inline constexpr int kPlotRateDensity = 29;
inline constexpr int kPlotTrajectoryCounts = 30;
inline constexpr int kPlotChart = 25;
inline constexpr int kPlotClassChart = 35;

// The plot option of the data-cursor box: 0 every plot shows it.
inline int gDataCursorSwitch = 0;

// Drawing methods of curves.
inline constexpr int kDrawSimpleLine = 0;
inline constexpr int kDrawTwoPoint = 1;
inline constexpr int kDrawThreePoint = 2;
inline constexpr int kDrawSpline = 3;
inline constexpr int kDrawHorizontalHistogram = 4;
inline constexpr int kDrawVerticalHistogram = 5;
inline constexpr int kDrawNoLines = 6;

// Legend modes.
inline constexpr int kLegendAtCurves = 0;
inline constexpr int kLegendBox = 1;
inline constexpr int kLegendNone = 2;

// The three notes of the cell and spot text exports (null entries are left out).
using ExportNotes = const char* const[3];

class TMyPlot {
 public:
  TMyPlot();
  ~TMyPlot();
  TMyPlot(const TMyPlot&) = delete;
  TMyPlot& operator=(const TMyPlot&) = delete;

  // --- Content: each setter replaces the previous content and sets the mode ---
  // Mode 1: every curve with weight > 0 and a pointer, copied on its grid;
  // names null, or a null entry, give " "; a source named "Reglage" is the setting curve.
  void SetCurves(int count, distribution* const* curves, const char* const* names, const double* weights,
                 int legendMode, bool colours, int drawMethod, bool symbols);
  // Mode 0: a curve per group of the fragments (GroupResults): a lone
  // fragment's curve with its weight, or the weighted sum of the members'
  // curves with weight 1. Names are the fragments' texts with their mechanism
  // marks, followed by the transmission at the result column transmissionBlock
  // (-1 none) when it is positive. Fragment i's curve is curves[i].
  void SetFragmentCurves(int count, distribution* const* curves, std::span<const std::unique_ptr<Ccalc>> fragments,
                         int transmissionBlock, const double* weights, int legendMode, bool colours, int drawMethod,
                         bool symbols);
  // Mode 2: curves with their own x values; names required.
  void SetCurvesFromDistributions(int count, distribution2* const* curves, const char* const* names,
                                  const double* weights, int legendMode, bool colours, int drawMethod, bool symbols);
  // Mode 2 with one setting curve of weight 1.
  void SetSingleCurve(const distribution2& curve, const char* name, int legendMode, bool colours, int drawMethod,
                      bool symbols);
  // Append the qualifying curves, keeping the mode and options.
  void AddCurves(int count, distribution* const* curves, const char* const* names, const double* weights);
  void AddCurvesWithX(int count, distribution2* const* curves, const char* const* names, const double* weights);
  // The other plot's mode, options and curves (without error curves).
  void CopyCurvesFrom(const TMyPlot& other);
  // Error curves of curve i; ignored for an index out of range, a null
  // distribution or one whose largest value is not positive.
  void SetCurveSecondary(int i, const distribution* errors);
  void SetCurveXErrors(int i, const distribution* errors);
  // Whether curve i is drawn and exported; an index out of range is ignored.
  void SetCurveVisible(int i, bool visible);

  // Mode 25 (value colours) or 35 (class colours); entries whose value is
  // -777 are skipped; extras and labels may be null.
  void SetCells(int count, const double* x, const double* xHalf, const double* y, const double* yHalf,
                const double* values, bool log, int mode, const double* extras, const char* const* labels);
  void CopyCellsFrom(const TMyPlot& other, int mode);
  // Background cells of every known nucleus; chart modes only, once.
  void BuildChartCells(int xCode, int yCode);
  // Mode 6 or 20: the given spots; the colour scale from the smallest shown value.
  void SetPeaks(std::vector<PlotPeak> peaks, int mode);
  // Mode 20: a spot per fragment entries[j mod size] (j < count) that passes
  // the plot's charge-state filter and, when the "Reaction" plot option is 0,
  // is of the main mechanism; its centre and widths are the arrays' j-th values.
  void SetPeaksFromFragments(int count, const double* xMeans, const double* xSigmas, const double* yMeans,
                             const double* ySigmas, std::span<const std::unique_ptr<Ccalc>> fragments);
  // Spots and curves of fragments keep only default charge states.
  void SetDefaultChargeStatesOnly(bool on) { defaultChargeStatesOnly_ = on; }
  // Shows value index 0..2 of every spot.
  void SelectPeakValue(int index);
  // A mode whose content the drawing builds itself.
  void SetMode(int mode);
  void ClearContent();
  // The file of colour classes read by SetCells in mode 35; empty: none.
  void SetColourClassFile(const std::string& path) { colourClassFile_ = path; }
  // Mode 35: a chart table file read before each paint; empty: none.
  void SetReloadFile(const std::string& path) { reloadFile_ = path; }
  void SetPeakFile(const std::string& path) { peakFile_ = path; }
  const std::string& PeakFile() const { return peakFile_; }

  // --- Measured spectra -------------------------------------------------------
  // Mode 4: the channel counts of a two-dimensional spectrum, the layout over
  // its channels and the colour scale from 1. False, and nothing changed, when
  // it has no cells or too few counts.
  bool LoadSpectrum2D(const Spectrum2DData& spectrum);
  // Mode 5: one histogram curve of the channel values. False, and nothing
  // changed, without values.
  bool LoadEventSpectrum(const EventSpectrumData& spectrum);
  const SpectrumGrid& Grid2D() const { return grid2D_; }
  std::span<const std::uint16_t> Counts2D() const { return counts2D_; }

  // --- Layout and axes -------------------------------------------------------
  // Frame in layout units (y up; a full-size plot is (0, 1000, 900, 0)), the
  // auto-range kind, the ranges and the log flags.
  void SetLayout(double left, double top, double right, double bottom, int autoKind, double xMin, double xMax,
                 double yMin, double yMax, bool yLog, bool autoRange, bool xLog);
  // A null title leaves that title unchanged.
  void SetAxisTitles(const char* xTitle, const char* yTitle);
  void SetUnit(const char* unit);
  void SetTitle(const char* title);
  void SetXMarker(double halfWidth, double centre);
  void SetYMarker(double halfWidth, double centre);
  // The nuclide coordinates of the axes (kinds 0..4); with both, an axis
  // spanning less than half the other is widened about its centre to the
  // other's span: both count nucleons, and a single row or column of cells
  // is not stretched across the frame.
  void SetChartAxes(int xCode, int yCode);
  // The plot keeps a copy of each axis calibration; null leaves the axis without one.
  void SetXCalibration(const Calibration* calibration) { xCalibration_ = CalibrationCopy(calibration); }
  void SetYCalibration(const Calibration* calibration) { yCalibration_ = CalibrationCopy(calibration); }
  // count <= 0 keeps the markers.
  void SetBlockPositions(int count, const BlockPlotPosition* markers);
  // Chart modes only; the sixth and later marks replace the fifth. Returns the count.
  int AddChartMark(double x, double y, double radius);
  void SetHalfLifePlot(bool flag) { halfLifePlot_ = flag; }
  void SwapAxes();
  void ScaleYMax(double factor);
  void SetChi2Box(const char* title, int count, int almostCount, double chi2, double almostChi2, double lod,
                  double almostLod);
  // Zooms to the logical rectangle between two corners (no change when they
  // give equal axis values on either axis).
  void ApplyZoom(const PlotRect& logicalCorners);
  // Back to the ranges of the last SetLayout made while not zoomed.
  void ResetZoom();

  // --- Display options ----------------------------------------------------------
  void ToggleLogScale();
  void InvertXAxis();
  // Switch one axis between linear and logarithmic (the lin/log dialog's plots);
  // the other axis stays as it is.
  void ToggleXLog();
  void ToggleYLog();
  void CycleLegend();
  void ToggleColours() { colours_ = !colours_; }
  void ToggleFillCircles() { fillCircles_ = !fillCircles_; }
  void ToggleIdentification() { identification_ = !identification_; }
  void ToggleRealistic() { realistic_ = !realistic_; }
  void ToggleSizeRectangles() { sizeRectangles_ = !sizeRectangles_; }
  void SetSymbols(bool on) { symbols_ = on; }
  void SetErrorBars(bool on) { errorBars_ = on; }
  void SetSlits(bool on) { slits_ = on; }
  void SetGrids(bool on) { grids_ = on; }
  void SetDrawMethod(int method) { drawMethod_ = method; }
  void SetMethodLocked(bool locked) { methodLocked_ = locked; }
  void SetLineThickness(int thickness) { lineThickness_ = thickness; }
  void SetSigmaRings(int rings) { sigmaRings_ = rings; }
  void SetBackgroundChoice(int choice) { backgroundChoice_ = choice; }
  void SetVisible(bool visible) { visible_ = visible; }
  void SetLabelsInPlotUnits(bool x, bool y) { xInPlotUnits_ = x, yInPlotUnits_ = y; }
  // Resource ids of the two threshold buttons' images; a colour legend is
  // drawn only when both are set (non-zero).
  void SetThresholdBitmaps(int raiseId, int lowerId) { raiseBitmap_ = raiseId, lowerBitmap_ = lowerId; }
  // Draws the colour legend and the readout box inside the frame, the
  // plotting area narrowed for them, where the room right of the frame
  // belongs to another plot.
  void SetLegendInsideFrame(bool inside) { legendInside_ = inside; }

  // --- Queries ---------------------------------------------------------------------
  int Mode() const { return mode_; }
  int Count() const;
  bool Visible() const { return visible_; }
  // A colour legend is drawn right of the frame, over a tenth of its width.
  bool DrawsColourLegend() const;
  // The colour legend or the readout box of spots, peaks and charts takes
  // that room.
  bool UsesRoomBesideFrame() const;
  int LegendMode() const { return legendMode_; }
  bool Colours() const { return colours_; }
  bool Symbols() const { return symbols_; }
  bool ErrorBars() const { return errorBars_; }
  bool Slits() const { return slits_; }
  bool Grids() const { return grids_; }
  bool FillCircles() const { return fillCircles_; }
  bool Identification() const { return identification_; }
  bool Realistic() const { return realistic_; }
  bool SizeRectangles() const { return sizeRectangles_; }
  int DrawMethod() const { return drawMethod_; }
  bool MethodLocked() const { return methodLocked_; }
  int LineThickness() const { return lineThickness_; }
  int SigmaRings() const { return sigmaRings_; }
  int BackgroundChoice() const { return backgroundChoice_; }
  bool XLog() const { return xLog_; }
  bool YLog() const { return yLog_; }
  bool Zoomed() const { return zoomed_; }
  bool AxesChanged() const { return axesChanged_; }
  void ClearAxesChanged() { axesChanged_ = false; }
  int AutoKind() const { return autoKind_; }
  ValueRange HomeX() const { return homeX_; }
  ValueRange HomeY() const { return homeY_; }
  const PlotAxisScale& Scale() const { return scale_; }
  const PlotRect& Frame() const { return frame_; }
  const std::string& XTitle() const { return xTitle_; }
  const std::string& YTitle() const { return yTitle_; }
  const std::string& Unit() const { return unit_; }
  const std::string& Title() const { return title_; }
  ValueRange XMarker() const { return xMarker_; }  // (half width, centre)
  ValueRange YMarker() const { return yMarker_; }
  int ChartXCode() const { return chartXCode_; }
  int ChartYCode() const { return chartYCode_; }
  const Calibration* XCalibration() const { return xCalibration_ ? &*xCalibration_ : nullptr; }
  const Calibration* YCalibration() const { return yCalibration_ ? &*yCalibration_ : nullptr; }
  // The axis labels show physical values (true) or channels of the calibration.
  bool XInPlotUnits() const { return xInPlotUnits_; }
  bool YInPlotUnits() const { return yInPlotUnits_; }
  const std::vector<BlockPlotPosition>& BlockPositions() const { return blocks_; }
  const std::vector<ChartMark>& ChartMarks() const { return marks_; }
  bool HalfLifePlot() const { return halfLifePlot_; }
  const chi2_box& FitBox() const { return fitBox_; }
  const std::vector<PlotCurve>& Curves() const { return curves_; }
  const std::vector<PlotCell>& Cells() const { return cells_; }
  const std::vector<PlotCell>& BackgroundCells() const { return backgroundCells_; }
  const std::vector<color35_class>& ColourClasses() const { return colourClasses_; }
  std::vector<PlotPeak>& Peaks() { return peaks_; }
  const std::vector<PlotPeak>& Peaks() const { return peaks_; }
  int PeakValueIndex() const { return peakValueIndex_; }
  PlotIdentSettings& IdentSettings() { return identSettings_; }
  const PlotIdentSettings& IdentSettings() const { return identSettings_; }

  // --- Contour (one per plot, owned) ---------------------------------------------
  Contour* GetContour() const { return contour_.get(); }
  // Replaces the contour; null removes it.
  void SetContour(std::unique_ptr<Contour> contour);
  // Recomputes the statistics of a closed contour over the plot's cells (chart
  // modes, by cell centre); other modes keep their content elsewhere.
  void ComputeContour();
  // The contour in light red, click points converted to plot values first;
  // a closed contour's box unless the plot carries a plot button.
  void DrawContour(ui::DC& dc);
  void DrawContourOutline(ui::DC& dc);
  // The contour's outline alone in the plot's own space, over whatever the
  // window drew after the plot (the counted cells of a Monte Carlo run).
  void PaintContourOverlay(ui::DC& dc);
  // Sum (or area), maximum, means, sigmas and covariance right of the frame.
  void DrawContourBox(ui::DC& dc);

  // --- Run statistics of a Monte Carlo plot --------------------------------------------
  // The lines of the box that each paint of a started run draws right of the
  // frame, below the contour box (none: no box).
  void SetRunStatistics(std::vector<McStatisticsLine> lines);
  const std::vector<McStatisticsLine>& RunStatistics() const { return runStatistics_; }
  void DrawRunStatistics(ui::DC& dc);

  // --- Isotope labels of a Monte Carlo transmission run (mode 28) ---------------------------
  // The labels at the means of the isotopes' passed pairs, in the plot's values,
  // that DrawPeakLabels draws in mode 28; the window sets them before each paint.
  void SetRunLabels(std::vector<PlotLabel> labels);
  const std::vector<PlotLabel>& RunLabels() const { return runLabels_; }
  // The peak labels alone in the plot's own space, over whatever the window
  // drew after the plot (the counted cells of a Monte Carlo run).
  void PaintLabelOverlay(ui::DC& dc);

  // --- Legend of a rate-density plot (mode 29, owned) ---------------------------------
  // Its text is the title of a plot without one.
  void SetDensityLegend(std::unique_ptr<ClassLegendMode29> legend);
  ClassLegendMode29* DensityLegend() const { return densityLegend_.get(); }

  // --- Colour scale ------------------------------------------------------------------
  ZScale& GetZScale() { return zScale_; }
  const ZScale& GetZScale() const { return zScale_; }
  // The smallest value of the z scale in use.
  double ZMin() const { return zScale_.Min(); }
  bool HasColourScale() const { return colourScale_ != nullptr; }
  const ColourScale* GetColourScale() const { return colourScale_.get(); }
  // Fills the tables from the z scale; nothing while they are absent. Count
  // levels set on a Monte Carlo count plot stay in the scale-level tables.
  void ComputeColourScale();
  // The count levels of a Monte Carlo count plot (modes 20, 26, 27, 28 and 30)
  // as the levels of the first entries of the scale-level colour and grey
  // tables, which the colour legend shows while the run goes; other modes
  // ignore them.
  void SetCountLevels(std::span<const int> levels);
  // Raises (direction > 0) or lowers the smallest value of the z scale by one
  // step and recomputes the colour scale.
  void ShiftThreshold(int direction);

  // --- State the window reads and writes ---------------------------------------------
  // The device rectangle of the inner area recorded by the last paint.
  const PlotRect& InnerDevice() const { return innerDevice_; }
  // The rubber band's device rectangle; the next paint zooms to it.
  void SetZoomRect(const PlotRect& device);
  bool ZoomPending() const { return zoomPending_; }
  void SetCursor(int x, int y) { cursorX_ = x, cursorY_ = y; }
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  // The threshold buttons' device rectangles placed by the colour legend.
  const PlotRect& RaiseButtonDevice() const { return raiseButtonDevice_; }
  const PlotRect& LowerButtonDevice() const { return lowerButtonDevice_; }
  int SelectedPeak() const { return selectedPeak_; }
  void SetSelectedPeak(int index) { selectedPeak_ = index; }
  bool PeaksModified() const { return peaksModified_; }
  void MarkPeaksModified() { peaksModified_ = true; }
  void MarkPeaksSaved() { peaksModified_ = false; }
  // Monte Carlo run state: -1 not started, 0 running, 1 stopped, 2 running again.
  int McRunState() const { return mcRunState_; }
  void SetMcRunState(int state) { mcRunState_ = state; }

  // --- Coordinates (valid after a paint has set the inner area) ----------------------
  const PlotGeometry& Geometry() const { return geometry_; }
  const PlotRect& Inner() const { return inner_; }
  // Data value to logical coordinate (truncated).
  int DataToX(double x) const;
  int DataToY(double y) const;
  // Logical coordinate to axis value (log10 of the value on a log axis).
  double XToAxis(int x) const;
  double YToAxis(int y) const;
  double XToAxisUnclamped(int x) const;
  double YToAxisUnclamped(int y) const;

  // --- Painting (plot/painting) ---------------------------------------------------------
  // Draws the plot over its frame: frame and axes, the mode's content, the
  // inner border. c and d: the window's TextSize and LineGap; plotsOnly: redraw
  // the read-out only (ignored while printing); small: three or more plots.
  void Paint(ui::DC& dc, int textSize, int lineGap, bool plotsOnly, bool small);
  void DrawFrame(ui::DC& dc);
  void DrawCurves(ui::DC& dc);
  void DrawChartCells(ui::DC& dc);
  void DrawPeaks(ui::DC& dc);
  // With identification marks on, in white over a black halo: in mode 28 the
  // run labels centred at their points, each only when it lies wholly inside
  // the inner area; in the other modes but 4 each spot's label, ending at its
  // centre, its characters outside the inner area left out.
  void DrawPeakLabels(ui::DC& dc);
  void DrawColourLegend(ui::DC& dc);
  // The room left of the plotting area that the y title and the widest
  // linear tick label need.
  int YAxisMargin(ui::DC& dc) const;
  // Mode 4: the colour legend, the channels wholly inside the axis ranges in
  // the colour of their level, the peak labels and the sum box; returns the sum.
  double DrawSpectrum2D(ui::DC& dc);
  // "SUM" / "in window" and the sum right of the frame.
  void DrawWindowSum(ui::DC& dc, double sum);
  // The data-cursor box: the values under the cursor, or the peak or chart
  // cell it is on; erased while the cursor is outside the plot.
  void DrawReadout(ui::DC& dc);

  // --- Plot button of a window with several plots (plot/painting) -------------------------
  // A 15 x 15 glyph button of the window sending the command id (12760 + the
  // plot's index), replacing any previous one, placed at the inner area.
  void CreatePlotButton(ui::Window& window, int id);
  // 17 pixels left of and 2 below the top right corner of the inner area's
  // device rectangle, shown; the window's paint calls it.
  void PlacePlotButton();
  void HidePlotButton();
  // The button loses the focus once the present event is handled.
  void PostButtonKillFocus();
  TMyGlyphButton* PlotButton() const { return plotButton_.get(); }

  // --- Exports --------------------------------------------------------------------------
  // The curves as a tab-separated table; returns 1.
  int WriteCurvesText(std::FILE* file) const;
  // "! title", the notes, a heading and "%.5g\t%.5g\t%.7g" per cell; returns 1.
  int WriteCellsText(std::FILE* file, const char* title, ExportNotes notes) const;
  // The good spots with a position; returns 1.
  int WritePeaksText(std::FILE* file, const char* title, ExportNotes notes) const;
  // The peak file at the peak file path, accepted spots first; false when it
  // cannot be opened. Clears peaks modified.
  bool WritePeakFile();
  // The statistics table of the curves: the dash line, the heading, the dash
  // line, then one row per curve with content.
  std::vector<std::string> StatisticsLines() const;

 private:
  struct CurveSource;
  // Appends copies of the curves with weight > 0.
  void TakeCurves(int count, const CurveSource& source, const char* const* names, const double* weights);
  void SetCurveOptions(int legendMode, bool colours, int drawMethod, bool symbols);
  void CreateColourScale();
  void ReadColourClasses();
  void SetScaleFromShownValues();
  void WidenNarrowChartAxis();

  // Content.
  int mode_ = kPlotNoContent;
  std::vector<PlotCurve> curves_;
  std::vector<PlotCell> cells_;
  std::vector<PlotCell> backgroundCells_;
  bool backgroundBuilt_ = false;
  std::vector<PlotPeak> peaks_;
  int peakValueIndex_ = 0;
  std::vector<color35_class> colourClasses_;
  std::string colourClassFile_;
  std::string reloadFile_;
  std::string peakFile_;
  SpectrumGrid grid2D_;
  std::vector<std::uint16_t> counts2D_;

  // Layout and axes.
  PlotRect frame_{0, kPlotSpace, kPlotSpace, 0};
  int autoKind_ = 0;
  ValueRange homeX_;
  ValueRange homeY_;
  bool xLog_ = false;
  bool yLog_ = false;
  bool zoomed_ = false;
  bool axesChanged_ = false;
  PlotAxisScale scale_;
  std::string xTitle_ = "X-Axis";
  std::string yTitle_ = "Y-Axis";
  std::string unit_ = "mb";
  std::string title_;
  ValueRange xMarker_;  // (half width, centre)
  ValueRange yMarker_;
  int chartXCode_ = -1;
  int chartYCode_ = -1;
  static std::optional<Calibration> CalibrationCopy(const Calibration* calibration) {
    return calibration ? std::optional<Calibration>(*calibration) : std::nullopt;
  }
  std::optional<Calibration> xCalibration_;
  std::optional<Calibration> yCalibration_;
  bool xInPlotUnits_ = true;
  bool yInPlotUnits_ = true;
  std::vector<BlockPlotPosition> blocks_;
  std::vector<ChartMark> marks_;
  bool halfLifePlot_ = false;
  chi2_box fitBox_;

  // Display options.
  int legendMode_ = kLegendBox;
  bool colours_ = false;
  bool realistic_ = false;
  bool symbols_ = false;
  bool errorBars_ = true;
  bool grids_ = true;
  bool slits_ = true;
  bool sizeRectangles_ = false;
  bool identification_ = true;
  bool defaultChargeStatesOnly_ = false;
  bool fillCircles_ = true;
  int drawMethod_ = kDrawSpline;
  bool methodLocked_ = false;
  int lineThickness_ = 2;
  int sigmaRings_ = 1;
  int backgroundChoice_ = 0;
  bool visible_ = true;
  bool legendInside_ = false;
  int raiseBitmap_ = 0;
  int lowerBitmap_ = 0;
  PlotIdentSettings identSettings_;

  std::unique_ptr<Contour> contour_;
  std::unique_ptr<ClassLegendMode29> densityLegend_;

  // Colour scale.
  ZScale zScale_;
  std::unique_ptr<ColourScale> colourScale_;
  std::vector<int> countLevels_;  // of a Monte Carlo count plot
  std::vector<McStatisticsLine> runStatistics_;
  std::vector<PlotLabel> runLabels_;

  // Window state.
  PlotRect innerDevice_{};
  bool zoomPending_ = false;
  int cursorX_ = 0;
  int cursorY_ = 0;
  PlotRect raiseButtonDevice_{5000, 0, 0, 0};
  PlotRect lowerButtonDevice_{5000, 0, 0, 0};
  int selectedPeak_ = -1;
  bool peaksModified_ = false;
  int mcRunState_ = -1;

  // The plot button, made and deleted by plot/painting.
  std::unique_ptr<TMyGlyphButton, void (*)(TMyGlyphButton*)> plotButton_{nullptr, nullptr};

  // Derived by every paint.
  PlotGeometry geometry_;
  PlotRect inner_{0, kPlotSpace, kPlotSpace, 0};
};

}  // namespace zefa
