/*
 * Opens the half-life window, either for a choice made in a dialog or as the fixed rate chart of
 * isotones. Both paths end in ShowHalfLifePlot, which shows an empty graph, lets BuildHalfLifePlot
 * fill the data while the graph reports progress, and then lays out one plot as curves or as a
 * chart. The rate path first builds the rate state table and makes sure that its class file can be
 * read, so that a missing class file leaves no window behind. The days and minimum events serve
 * both that table and the notes under the chart.
 */
#include "commands/half_life_window.h"

#include <array>
#include <string>
#include <vector>

#include "app/rate_charts.h"
#include "commands/nuclear_property_window.h"
#include "commands/property_plot_commands.h"
#include "foundation/chart_tables.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "plot/chart_axes.h"
#include "plot/data_base_plot_choice.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "tools/dialogs/isotope_location_dialog.h"

namespace zefa {
namespace {

constexpr int kRateChartLastN = 130;
// Z = 93 plus the 0.4 margin that the other chart edges get.
constexpr double kRateChartTopZ = 93.4;
constexpr int kCompilationMode = 2;

// The source keeps its default, the half-life methods. With the compilation on, data set 2 is the
// one that counts, and mode 2 is the "Compilation" entry of the mode names.
HalfLifePlotRequest RateChartRequest() {
  HalfLifePlotRequest request;
  request.fixedKind = kAxisN;
  request.axisKind = kAxisZ;
  request.first = 0;
  request.last = kRateChartLastN;
  request.compilation = true;
  request.dataSet2 = kCompilationMode;
  request.chart = true;
  request.externalColours = true;
  return request;
}

// The dialog's data-set mode 1 has two meanings: for the methods it selects the compilation modes,
// for the models the difference of two of them. At most one of the two flags is therefore set.
HalfLifePlotRequest HalfLifeRequestOf(int source, const PlotTypeChoice& type, const PlotRangeChoice& range) {
  HalfLifePlotRequest request;
  TakeDataBaseChoice(request, type, range);
  request.source = source;
  request.compilation = source == kHalfLifeMethods && range.dataSetMode == 1;
  request.difference = source != kHalfLifeMethods && range.dataSetMode == 1;
  request.includeUnbound = range.extraOption == 1;
  return request;
}

const char* SourceTitle(int source) {
  if (source == kAlphaDecayModels) return "Alpha decay half-life";
  if (source == kFissionModels) return "Spontaneous fission half-life";
  return "T~1/2~ (sec)";
}

std::string WindowTitle(const HalfLifePlotRequest& request) {
  std::string title = SourceTitle(request.source);
  if (request.source == kHalfLifeMethods && request.compilation) title += "  (compilation)";
  if (request.source != kHalfLifeMethods && request.difference) title += "  (difference between models)";
  return title;
}

void SetHalfLifeCurves(TMyPlot& plot, HalfLifePlotData& data, const HalfLifePlotRequest& request) {
  // Half a step or less is left free at both sides, so that end points do not sit on the frame: x
  // from 20 to 30 is drawn from 19.6 to 30.4. The lower y limit is scaled instead of shifted,
  // which keeps it above zero for positive half-lives: 0.001 gives 0.0007.
  plot.SetLayout(0, 1000, 1000, 0, 1, data.x.low - 0.4, data.x.high + 0.4, 0.7 * data.y.low, data.y.high + 5, true,
                 true, false);
  SetLegendCurves(plot, data.curves, data.legends,
                  request.source == kFissionModels ? kDrawTwoPoint : kDrawHorizontalHistogram);
  // The title for the methods already carries its unit; the model titles get it here.
  const std::string yTitle =
      request.source == kHalfLifeMethods ? SourceTitle(request.source) : Format("%s, sec", SourceTitle(request.source));
  plot.SetAxisTitles(gChartAxisSymbols[request.axisKind], yTitle.c_str());
  if (!data.errors.empty()) plot.SetCurveSecondary(0, &data.errors[0]);
}

// In rate mode the horizontal range comes from the request and the top is fixed, so the frame
// stays the same whatever nuclei have a value. Otherwise the frame follows the data. The lower
// edge comes from the data in both cases.
void SetHalfLifeChart(TMyPlot& plot, const HalfLifePlotData& data, const HalfLifePlotRequest& request, int mode,
                      bool rateMode) {
  const double xLow = rateMode ? request.first : data.x.low, xHigh = rateMode ? request.last : data.x.high;
  const double yHigh = rateMode ? kRateChartTopZ : data.y.high + 0.4;
  plot.SetLayout(0, 1000, 900, 0, 2, xLow - 0.4, xHigh + 0.4, data.y.low - 0.4, yHigh, false, true, false);
  // The rate chart takes its classes from the file that belongs to the rate set; the ordinary
  // class chart takes the nuclide chart file of the settings. A chart without external colours
  // sets neither.
  if (rateMode) {
    plot.SetColourClassFile(RateIsolistPath());
  } else if (mode == kPlotClassChart) {
    SetColourScaleFiles(plot, gPaths[kNuclideChartFilePath]);
  }
  // The labels and abundances are matched to the cells by index, so the three lists must be passed
  // as they were built, without dropping or sorting one of them.
  SetPropertyCells(plot, data.cells, mode, true, &data.cellLabels, &data.cellAbundances);
  plot.SetHalfLifePlot(true);
  plot.SetAxisTitles(gChartAxisTitles[request.fixedKind], gChartAxisTitles[request.axisKind]);
  plot.SetChartAxes(request.fixedKind, request.axisKind);
  plot.BuildChartCells(request.fixedKind, request.axisKind);
  plot.SetUnit("sec");
}

std::array<std::string, 3> RateNotes(double days, int minEvents) {
  return {Format("Chart states from the rates of \"%s\":", ExtractFileName(FacilityRateFilePath(), true).c_str()),
          "unknown nuclei made at least the minimum number of times in the time to run are marked",
          Format("for \"new\" isotopes    ==>    Number of days to run: %.2g;     Minimum number of events: %d", days,
                 minEvents)};
}

}  // namespace

std::string RateIsolistPath() {
  const std::string rateFile = ExtractFileName(FacilityRateFilePath(), true);
  // The rate file is recognised by its name alone, without the folder. Sets without a class file
  // are passed over, and a rate file that matches none of the others uses the class file of the
  // first set.
  for (const RateDataSet& set : kRateDataSets)
    if (set.classFile && rateFile == set.rateFile) return RateFilePath(set.classFile);
  return RateFilePath(kRateDataSets[0].classFile);
}

TGraph* ShowHalfLifePlot(QWidget* parent, const HalfLifePlotRequest& request, bool rateMode, double days,
                         int minEvents) {
  const int mode = request.chart ? (request.externalColours ? kPlotClassChart : kPlotChart) : kPlotGridCurves;
  auto* graph = new TGraph(parent, mode, request.chart ? 2 : 1, 0);
  // Shown before the data are built, because the build can take a while and reports its progress
  // in this window.
  graph->show();
  graph->SetTitle(WindowTitle(request).c_str());
  graph->StartProgress();
  HalfLifePlotData data = BuildHalfLifePlot(request, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (request.chart) {
    SetHalfLifeChart(plot, data, request, mode, rateMode);
    graph->EnableBackgroundTool();
  } else {
    SetHalfLifeCurves(plot, data, request);
  }
  const std::array<std::string, 3> notes = rateMode ? RateNotes(days, minEvents) : data.notes;
  // An empty note is not set.
  for (int i = 0; i < 3; ++i)
    if (!notes[i].empty()) graph->SetNote(notes[i].c_str(), i);
  // The colour scale depends on the cells, so it is computed after SetHalfLifeChart has handed
  // them over.
  if (request.chart) plot.ComputeColourScale();
  return graph;
}

TGraph* PlotAskedHalfLives(QWidget* parent, int source) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (ui::TPlotCS2DB_Dlg(parent, source, type, range).Execute() != kIdOk) return nullptr;
  return ShowHalfLifePlot(parent, HalfLifeRequestOf(source, type, range));
}

TGraph* PlotHalfLifeChart(QWidget* parent, int rateMode, double days, int minEvents) {
  if (rateMode != kHalfLifeRates) return PlotAskedHalfLives(parent, kHalfLifeMethods);
  gTwoDimensionalPlot = 1;
  // A result below 1 is reported as a missing file, except kStoreFull, which has its own meaning.
  // The chart is drawn in either case; only the class file checked below is indispensable.
  const int read = BuildRateStateTable(days, minEvents);
  if (read < 1 && read != CSfile::kStoreFull)
    User().MessageBox("Rate file is absent!", "No file!", mb::kOk | mb::kIconError);
  const std::string isolist = RateIsolistPath();
  if (!IsReadableRegularFile(isolist)) {
    User().MessageBox("Can't open ISOLIST-file!", isolist, mb::kOk | mb::kIconError);
    return nullptr;
  }
  return ShowHalfLifePlot(parent, RateChartRequest(), true, days, minEvents);
}

TGraph* CmIsotopeLocationChart(QWidget* parent) {
  using ui::gIsotopeLocationDays, ui::gIsotopeLocationMinEvents;
  // The dialog works on these two shared values, so the chart uses what was entered and the next
  // call starts from it.
  if (ui::TKAVOisoDlg(parent, gIsotopeLocationDays, gIsotopeLocationMinEvents).Execute() != kIdOk) return nullptr;
  return PlotHalfLifeChart(parent, kHalfLifeRates, gIsotopeLocationDays, gIsotopeLocationMinEvents);
}

}  // namespace zefa
