// TGraph's command table: the view toggles and settings dialogs of the tool
// box, the text size, help, printing and exports bound by id.
#include <algorithm>

#include "platform/ui/command_ids.h"
#include "platform/system/user_channel.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "platform/ui/shell_open.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/plot_window_dialogs.h"
#include "views/list_win.h"

namespace zefa {

namespace {

// Whether the dialog a command opens in this mode is there (true for commands without one).
bool DialogInstalled(int id, int mode) {
  // Tests whether the dialog callback was set. CommandAvailable combines this with the command
  // binding to decide whether a tool button can do something.
  const PlotWindowDialogs& d = PlotDialogs();
  switch (id) {
    case kCmDrawingMethod: return bool(d.drawingMethod);
    // Only this mode asks through a dialog. In the others CmLogScale toggles the plots directly,
    // so the command counts as available without one.
    case kCmLogScale: return mode != kPlotLinLogDialog || bool(d.linLog);
    case kCmAxisScales: return bool(d.axisScales);
    case kCmZScale: return bool(d.zScale);
    case kCmSigmas: return bool(d.sigmas);
    case kCmChartBackground: return bool(d.chartBackground);
    case kCmGammaValue: return bool(d.gammaValue);
    case kCmCalibrations: return bool(d.calibrations);
    case kCmContour: return bool(d.contour);
    case kCmProjection: return bool(d.projection);
    // The two chart modes edit identification settings in a dialog; the other modes only toggle
    // and need none.
    case kCmIdentification: return (mode != kPlotChart && mode != kPlotClassChart) || bool(d.identification);
    default: return true;
  }
}

// The view toggles: the plot operation every plot runs.
struct PlotToggle {
  int id;
  // Must take no arguments and return nothing, since BindCommands calls it on each plot in the
  // same way.
  void (TMyPlot::*op)();
};
// A row here is all that BindCommands needs to bind a toggle. The id must not be bound again by
// the single OnCommand calls below it.
constexpr PlotToggle kPlotToggles[] = {
    {kCmInvertX, &TMyPlot::InvertXAxis},          {kCmFillCircles, &TMyPlot::ToggleFillCircles},
    {kCmColours, &TMyPlot::ToggleColours},        {kCmLegend, &TMyPlot::CycleLegend},
    {kCmRealistic, &TMyPlot::ToggleRealistic},    {kCmSwapAxes, &TMyPlot::SwapAxes},
    {kCmSizeRectangles, &TMyPlot::ToggleSizeRectangles},
};

}  // namespace

// Runs op on each plot, hidden ones included, before one repaint of the whole window. The template
// is defined in this source file, so it can't be instantiated from another one without further
// work.
template <class Op>
void TGraph::ForEachPlotAndRepaint(Op op) {
  for (auto& plot : plots_) op(*plot);
  RepaintAll();
}

// With hoverRepaint_ off, a mouse move that arrives before the paint can't set plotsOnly_ and so
// cut the header out of it. Paint switches it on again.
void TGraph::RepaintAll() {
  hoverRepaint_ = false;
  Invalidate(true);
}

void TGraph::BindCommands() {
  // Must run before DisableMissingDialogButtons, because CommandAvailable counts an unbound
  // command as missing.
  for (const PlotToggle& toggle : kPlotToggles) {
    OnCommand(toggle.id, [this, op = toggle.op] { ForEachPlotAndRepaint([op](TMyPlot& p) { (p.*op)(); }); });
  }
  OnCommand(kCmPlotEscape, [this] { CmEscape(); });
  // Layout 1 prints in landscape; any other value, such as the 2 below, prints in portrait.
  OnCommand(kCmPrintWholePage, [this] { PrintWithLayout(1); });
  OnCommand(kCmPrintHalfPage, [this] { PrintWithLayout(2); });
  OnCommand(kCmLogScale, [this] { CmLogScale(); });
  OnCommand(kCmIdentification, [this] { CmIdentification(); });
  OnCommand(kCmRestoreView, [this] { CmRestoreView(); });
  // Steps of the shared maximum text size, which ChangeTextSize keeps within its limits.
  OnCommand(kCmLargerText, [this] { ChangeTextSize(5); });
  OnCommand(kCmSmallerText, [this] { ChangeTextSize(-5); });
  OnCommand(kCmPlotHelp, [] { ui::OpenHelpContext(kCmPlotHelp); });
  OnCommand(kCmDrawingMethod, [this] { CmDrawingMethod(); });
  OnCommand(kCmAxisScales, [this] { CmAxisScales(); });
  OnCommand(kCmCalibrations, [this] { CmCalibrations(); });
  OnCommand(kCmZScale, [this] { CmZScale(); });
  OnCommand(kCmSigmas, [this] { CmSigmas(); });
  OnCommand(kCmChartBackground, [this] { CmChartBackground(); });
  OnCommand(kCmGammaValue, [this] { CmGammaValue(); });
  OnCommand(kCmContributionFile, [this] { CmContributionFile(); });
  OnCommand(kCmOptimumToConfig, [this] { CmOptimumToConfig(); });
  OnCommand(kCmStatistics, [this] { CmStatistics(); });
  OnCommand(kCmSaveText, [this] { CmSaveText(); });
  OnCommand(kCmSavePeaks, [this] { SavePeaks(); });
  OnCommand(kCmSaveSpectrum, [this] { CmSaveSpectrum(); });
  OnCommand(kCmContour, [this] { CmContour(); });
  OnCommand(kCmProjection, [this] { CmProjection(); });
  // One handler serves the whole range and gets the id. CreatePlots gives plot i the button id
  // kCmPlotAlone + i.
  OnCommandRange(kCmPlotAlone, kCmPlotAloneLast, [this](int id) { CmOpenPlot(id); });
}

bool TGraph::CommandAvailable(int id) const { return HasCommand(id) && DialogInstalled(id, mode_); }

// Only ever disables buttons, so a command that becomes available later has to be enabled
// elsewhere, as EnableExportButtons and EnableBackgroundTool do. A window made for hidden plots
// has no tool box.
void TGraph::DisableMissingDialogButtons() {
  if (!toolBox_) return;
  for (const int id : toolBox_->ButtonIds()) {
    if (!CommandAvailable(id)) toolBox_->EnableButton(id, false);
  }
}

// More than six plots disable the exports and the axis scales; the exports of
// several plots need the plot choice.
void TGraph::EnableExportButtons() {
  if (!toolBox_) return;
  const int count = PlotCount();
  // A single plot needs no choice dialog, because ChoosePlot then returns 0 without asking. With
  // three plots and no such dialog the axis scales stay usable and the two exports are disabled;
  // with seven plots all three are disabled.
  const bool choice = count <= 1 || bool(PlotDialogs().choosePlot);
  toolBox_->EnableButton(kCmAxisScales, count <= 6 && CommandAvailable(kCmAxisScales));
  for (const int id : {kCmSaveText, kCmStatistics})
    toolBox_->EnableButton(id, count <= 6 && choice && CommandAvailable(id));
}

// The limit is global, so it also applies to other plot windows at their next resize.
void TGraph::ChangeTextSize(int step) {
  gPlotTextMaxSize = std::clamp(gPlotTextMaxSize + step, kPlotTextSizeMin, kPlotTextSizeMax);
  // A zero width sends EvSize into the branch that takes the new maximum itself as text size and
  // leaves the stored window dimensions alone.
  EvSize({0, 0});
}

void TGraph::CmRestoreView() {
  ForEachPlotAndRepaint([](TMyPlot& p) { p.ResetZoom(); });
  // Makes the next paint include the header, even if a mouse move had asked for the plots alone.
  plotsOnly_ = false;
}

void TGraph::CmLogScale() {
  if (mode_ != kPlotLinLogDialog) {
    ForEachPlotAndRepaint([](TMyPlot& p) { p.ToggleLogScale(); });
    return;
  }
  // The dialog starts from the scales of the first plot, and its answer is then applied to every
  // plot.
  if (plots_.empty() || !PlotDialogs().linLog) return;
  bool xLog = plots_[0]->XLog();
  bool yLog = plots_[0]->YLog();
  if (!PlotDialogs().linLog(*this, xLog, yLog)) return;
  // Each plot again on its home ranges, which are linear limits, with the chosen scales.
  for (auto& plot : plots_) {
    const PlotRect& f = plot->Frame();
    const ValueRange x = plot->HomeX();
    const ValueRange y = plot->HomeY();
    plot->SetLayout(f.left, f.top, f.right, f.bottom, plot->AutoKind(), x.low, x.high, y.low, y.high, yLog, false,
                    xLog);
  }
  // Drops any zoom, which was chosen under the old scales, and repaints the window.
  CmRestoreView();
}

void TGraph::CmIdentification() {
  if (mode_ != kPlotChart && mode_ != kPlotClassChart) {
    ForEachPlotAndRepaint([](TMyPlot& p) { p.ToggleIdentification(); });
    return;
  }
  if (plots_.empty() || !PlotDialogs().identification) return;
  // Edits a copy, so a cancelled dialog leaves the plot untouched. Only the first plot is changed
  // in the chart modes.
  PlotIdentSettings settings = plots_[0]->IdentSettings();
  if (!PlotDialogs().identification(*this, settings)) return;
  plots_[0]->IdentSettings() = settings;
  RepaintAll();
}

void TGraph::CmDrawingMethod() {
  if (plots_.empty() || !PlotDialogs().drawingMethod) return;
  // The first plot supplies the values shown, so after OK the plots agree even where they differed
  // before, apart from locked methods.
  const TMyPlot& first = *plots_[0];
  DrawingMethodChoice choice{first.DrawMethod(), first.LineThickness(), first.Symbols(),
                             first.ErrorBars(),  first.Slits(),         first.Grids()};
  const bool ok = PlotDialogs().drawingMethod(*this, choice);
  // CreatePlots gives this thickness to plots made later.
  gPlotLineThickness = choice.lineThickness;
  if (!ok) return;
  ForEachPlotAndRepaint([&choice](TMyPlot& p) {
    // A plot with a locked method keeps it but still takes the symbols, error bars, slits, grids
    // and line thickness.
    if (!p.MethodLocked()) p.SetDrawMethod(choice.method);
    p.SetSymbols(choice.symbols);
    p.SetErrorBars(choice.errorBars);
    p.SetSlits(choice.slits);
    p.SetGrids(choice.grids);
    p.SetLineThickness(choice.lineThickness);
  });
}

void TGraph::CmAxisScales() {
  // The second test runs the dialog, and only if there is one. A refusal leaves the view as it is.
  if (!PlotDialogs().axisScales || !PlotDialogs().axisScales(*this)) return;
  // Restores the view directly because EvRButtonDown returns without doing so while a Monte Carlo
  // run is going on, and ends the contour instead while one is being drawn.
  CmRestoreView();
  // The right button ends a contour being drawn or restores the view once more.
  EvRButtonDown(0, {0, 0});
}

// The dialog offers the calibrations of the first plot's axes; a plot without
// any is told so rather than shown a dialog with every control disabled.
void TGraph::CmCalibrations() {
  // A window without plots gets the same message, since there is no axis to calibrate.
  if (plots_.empty() || (!plots_[0]->XCalibration() && !plots_[0]->YCalibration())) {
    User().MessageBox("The axes of this plot have no channel calibrations: only the identification plots of "
                      "detector quantities (energy loss, time of flight, total energy, positions) have them.",
                      "Calibrations", mb::kOk | mb::kIconInformation);
    return;
  }
  // The dialog works on the window itself and its result is not looked at, so the repaint follows
  // in any case.
  if (PlotDialogs().calibrations) PlotDialogs().calibrations(*this);
  Invalidate(true);
}

void TGraph::CmZScale() {
  if (plots_.empty() || !PlotDialogs().zScale) return;
  // A copy for the dialog. The loop below writes the four fields into each plot's own scale
  // through a reference.
  ZScale z = plots_[0]->GetZScale();
  if (!PlotDialogs().zScale(*this, z)) return;
  for (auto& plot : plots_) {
    ZScale& target = plot->GetZScale();
    target.logMin = z.logMin;
    target.decadesPerLevel = z.decadesPerLevel;
    target.linearMin = z.linearMin;
    target.linearStep = z.linearStep;
    // Has to follow the four assignments, because the colour scale depends on the new limits and
    // steps.
    plot->ComputeColourScale();
  }
  Invalidate(true);
}

void TGraph::CmSigmas() {
  if (plots_.empty() || !PlotDialogs().sigmas) return;
  int rings = plots_[0]->SigmaRings();
  if (!PlotDialogs().sigmas(*this, rings)) return;
  // The ring count read from the first plot is applied to all of them.
  for (auto& plot : plots_) plot->SetSigmaRings(rings);
  hoverRepaint_ = true;
  Invalidate(true);
}

void TGraph::CmChartBackground() {
  if (plots_.empty() || !PlotDialogs().chartBackground) return;
  int choice = plots_[0]->BackgroundChoice();
  if (!PlotDialogs().chartBackground(*this, choice)) return;
  // The choice goes to each plot, though the dialog was filled from the first one.
  for (auto& plot : plots_) plot->SetBackgroundChoice(choice);
  Invalidate(true);
}

void TGraph::CmGammaValue() {
  if (plots_.empty() || !PlotDialogs().gammaValue) return;
  int index = plots_[0]->PeakValueIndex();
  if (!PlotDialogs().gammaValue(*this, index)) return;
  // The index picks the value shown for the peaks, and all plots switch together.
  for (auto& plot : plots_) plot->SelectPeakValue(index);
  hoverRepaint_ = true;
  Invalidate(true);
}

void TGraph::CmOptimumToConfig() {
  // The optimum materials exist only if SetOptimumMaterials was called in the kPlotPointCurves
  // mode. Without them, or without both blocks, nothing is changed.
  if (!optimumMaterial1_ || !optimumMaterial2_ || !gTargetBlock || !gStripperBlock) return;
  gTargetBlock->Material() = *optimumMaterial1_;
  gStripperBlock->Material() = *optimumMaterial2_;
  // Posted after both copies, so the main window finds the new materials in place when it clears
  // the calculations and refreshes the panel.
  ui::Post(ui::gMainWindowTarget, kCmClearCalculations);
  ui::Post(ui::gMainWindowTarget, kCmRefreshSetupPanel);
}

void TGraph::CmContributionFile() {
  auto* list = new TListWin(this, "contribution.txt", true);
  list->show();
}

}  // namespace zefa
