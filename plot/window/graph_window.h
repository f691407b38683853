#pragma once
// TGraph: the window every result graph is shown in. A builder makes one,
// asks it for plots (CreatePlots), fills each plot through its setters, sets
// the title and notes and leaves the window to the message loop. The window
// draws a header (title, three notes, date line, yield-block text, charge-state
// labels, busy text) above the plots, carries the tool box of its plot mode,
// zooms with a rubber band, prints itself and exports its plots' numbers.
//
// Builder order: TGraph, show, SetTitle, StartProgress / SetProgress / StopProgress
// (or StopProgress once), CreatePlots, the plots' setters, SetNote,
// SetYieldBlock, EnableBackgroundTool (chart plots).

#include <QProgressBar>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numerics/distribution2.h"
#include "platform/ui/dc.h"
#include "plot/my_plot.h"
#include "plot/window/plot_window_commands.h"
#include "plot/window/rubber_window.h"

namespace zefa {

class Compound;
class TGraphTool;
class TMyGlyphButton;

// Plot windows are made hidden and inert (fits and Monte Carlo runs).
inline bool gHiddenPlots = false;
// The largest base text size of the plot windows; the text-size commands keep it in 10..70.
inline int gPlotTextMaxSize = 35;
inline constexpr int kPlotTextSizeMin = 10;
inline constexpr int kPlotTextSizeMax = 70;
// The line thickness CreatePlots gives new plots.
inline int gPlotLineThickness = 2;
// The plot mode whose log/lin command asks for both axes in a dialog.
inline constexpr int kPlotLinLogDialog = 8;

// The header fonts of a plot window; heights in the window's logical units.
struct GraphFonts {
  ui::FontSpec small{"Arial", 10, 0, 0, 400};  // date line and labels
  ui::FontSpec title{"Times", 10, 0, 0, 700};  // title and busy text
  ui::FontSpec note{"Arial", 10, 0, 0, 400};   // notes and yield-block text
};

// The text size and line gap of a client of w x h pixels, and the header font
// heights for it; printing divides the client by 25 and 20 instead of 20 and 15.
struct GraphTextMetrics {
  int textSize = 0;
  int lineGap = 0;
};
GraphTextMetrics ComputeGraphTextMetrics(int width, int height, bool printing, int maxSize);
void SetGraphFontHeights(GraphFonts& fonts, int textSize, bool small);

class TGraph : public TRubber {
  Q_OBJECT

 public:
  // owner: null for a window of the main window; sizeMode 1: as wide as the screen.
  TGraph(QWidget* owner, int mode, int variant, int sizeMode = 0);
  ~TGraph() override;

  // --- Building -----------------------------------------------------------------
  // Null changes nothing; the caption is the title without '$'.
  void SetTitle(const char* title);
  // Raises and activates the window above the dialog or window that opened it
  // (a message box shown after the plot leaves it behind its opener otherwise).
  void BringToFront();
  void StartProgress();
  void SetProgress(int percent);
  void StopProgress();
  // Replaces the plots by count new ones; returns count.
  int CreatePlots(int count, bool chargeLabels);
  // Index 0..2, else nothing.
  void SetNote(const char* text, int index);
  const char* GetNote(int index) const;
  // Null clears.
  void SetYieldBlock(const char* blockName);
  // Mode 2: keeps copies of the best target and stripper materials, which the
  // optimum button puts into the experiment; other modes ignore it.
  void SetOptimumMaterials(const Compound& target, const Compound& stripper);
  // Chart modes: enables the chart-background button.
  void EnableBackgroundTool();

  // --- State --------------------------------------------------------------------
  int Mode() const { return mode_; }
  int Variant() const { return variant_; }
  int PlotCount() const { return static_cast<int>(plots_.size()); }
  TMyPlot& Plot(int i) { return *plots_[i]; }
  const std::string& Title() const { return title_; }
  TGraphTool* ToolBox() const { return toolBox_; }
  bool Busy() const { return busy_; }
  int ProgressValue() const;
  int TextSize() const { return textSize_; }
  int LineGap() const { return lineGap_; }
  const GraphFonts& Fonts() const { return fonts_; }
  bool HoverRepaint() const { return hoverRepaint_; }
  bool PlotsOnly() const { return plotsOnly_; }
  int ClickCountdown() const { return clickCountdown_; }
  int ZoomPlot() const { return zoomPlot_; }
  int ChargeLabelMode() const { return chargeLabelMode_; }
  int ReactionLabelMode() const { return reactionLabelMode_; }
  bool Closing() const { return closing_; }
  // -1 before a Monte Carlo run, 0 running, 1 paused, 2 running after a pause.
  int MonteCarloState() const { return monteCarloState_; }
  void SetMonteCarloState(int state) { monteCarloState_ = state; }
  const std::string& SpectrumFileName() const { return spectrumFileName_; }
  void SetSpectrumFileName(const std::string& name) { spectrumFileName_ = name; }
  // A contour is being drawn on the first plot.
  bool ContourEditing() const { return contourEditing_; }
  // The glyph button that opens plot i alone; null with one plot.
  TMyGlyphButton* PlotButton(int i) const;
  // The left edge of the plots' page in the client area on the screen: right of the tool box.
  int PageLeft() const;

  // --- Commands -----------------------------------------------------------------
  void CmPrint();
  void CmStatistics();
  void CmSaveText();
  // One plot only; a spot window before its Monte Carlo run saves its text.
  virtual void CmSaveSpectrum();
  // 12069: after the contour dialog's OK a new contour of the first plot is
  // drawn: left clicks add points, a right click closes it.
  void CmContour();
  // 12760 + i: plot i alone in a new window of the same owner; returns it.
  TGraph* CmOpenPlot(int id);
  // 12070: the first plot projected onto one axis in a new window owned by
  // this one (chart plots); returns it, null when nothing is shown.
  TGraph* CmProjection();
  // Whether the first plot has content to project.
  virtual bool CanProject() const;
  // The first plot projected (ProjectsOntoY, InsideContourOnly) over the
  // visible range of the axis, which becomes the range of the points; null
  // when nothing can be shown.
  virtual std::unique_ptr<distribution2> ProjectFirstPlot(int kind, ValueRange& range);
  void SavePeaks();
  // Escape: in Monte Carlo modes nothing; during a batch or scan run the
  // calculation is aborted; otherwise the window closes.
  void CmEscape();
  // Whether the window may close, telling its owner or the main window.
  bool CanClose();

  // --- Window -------------------------------------------------------------------
  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  // After Paint: the plots' contour outlines over what was drawn since.
  void PaintContourOverlays(ui::DC& dc);
  // After Paint: paint(plot) for each plot in the plots' layout space, over what was drawn since.
  void PaintOverPlots(ui::DC& dc, const std::function<void(TMyPlot&)>& paint);
  void EvSize(ui::Size client) override;
  void EvActivate(bool active);
  void EvLButtonDown(unsigned flags, ui::Point point) override;
  void EvMouseMove(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;
  void EvLButtonDblClk(unsigned flags, ui::Point point) override;
  bool EvKeyDown(int key) override;

 protected:
  void RubberBandDone(ui::Rect rect, unsigned flags) override;
  // The peak or spot of the plot a double click at the device point falls on
  // (null: none); by default the plot's selected peak, the one under the cursor.
  virtual PlotPeak* SpotAt(TMyPlot& plot, ui::Point point);
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A plot comes up in front and active; one without an owner is kept above
  // the modal dialog that opened it and, once that closes, above the main
  // window, which takes the focus back.
  void showEvent(QShowEvent* event) override;

 private:
  void BindCommands();
  // Runs op on every plot, then repaints all.
  template <class Op>
  void ForEachPlotAndRepaint(Op op);
  void RepaintAll();
  void ChangeTextSize(int step);
  void CmLogScale();
  void CmIdentification();
  void CmDrawingMethod();
  void CmAxisScales();
  void CmZScale();
  void CmChartBackground();
  void CmSigmas();
  void CmGammaValue();
  void CmCalibrations();
  void CmOptimumToConfig();
  void CmContributionFile();
  void CmRestoreView();
  void PrintWithLayout(int layout);
  // The plot a statistics or text export is for; nullopt when the choice is cancelled.
  std::optional<int> ChoosePlot();
  // The command has a handler and the dialog it opens is installed.
  bool CommandAvailable(int id) const;
  void DisableMissingDialogButtons();
  void EnableExportButtons();

  void PaintHeader(ui::DC& dc);
  // The charge-state and reaction lines of the label at the top right.
  std::array<std::string, 2> ChargeLabelLines() const;
  void PaintChargeLabels(ui::DC& dc, const std::array<std::string, 2>& lines);
  int HeaderHeight() const;
  // The date line, and the main window's caption below it when there is one.
  int DateLineRows() const;
  int DateLinesHeight() const;
  // Maps the plots' layout space (1000 x 1000) onto the room between the
  // header and the date lines.
  void MapPlotArea(ui::DC& dc) const;
  int ShownPlots() const;
  void PlacePlotButtons();
  // Moves a plot's colour legend and readout box inside its frame where the
  // room right of it lies beyond the window or under another shown plot.
  void PlaceColourLegends();

  int mode_;
  int variant_;
  std::vector<std::unique_ptr<TMyPlot>> plots_;
  QProgressBar* gauge_ = nullptr;
  TGraphTool* toolBox_ = nullptr;
  int monteCarloState_ = -1;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool busy_ = false;
  bool plotsOnly_ = false;
  bool hoverRepaint_ = false;
  bool paintedSinceActivation_ = false;
  int clickCountdown_ = 0;
  bool closing_ = false;
  std::string title_ = "Plot";
  std::array<std::optional<std::string>, 3> notes_;
  std::optional<std::string> yieldBlock_;
  int lineGap_ = 2;
  bool showChargeLabels_ = false;
  int textSize_;
  GraphFonts fonts_;
  int chargeLabelMode_ = 0;
  int reactionLabelMode_ = 0;
  std::string spectrumFileName_;
  std::unique_ptr<Compound> optimumMaterial1_;
  std::unique_ptr<Compound> optimumMaterial2_;
  int zoomPlot_ = -1;
  bool contourEditing_ = false;
};

}  // namespace zefa
