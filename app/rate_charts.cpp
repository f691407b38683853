/*
 * Turns a rate file into a chart window with one cell per nucleus, neutrons across and protons up.
 * BindRateChartCommands ties each menu command to a data set index and a beams flag, and
 * PlotRateChart does the rest: it reads the files, collects cell positions and values, sets up the
 * plot and shows the window maximized. All file checks come before the window is created, so a
 * failed check leaves only a message box.
 */
#include "app/rate_charts.h"

#include <algorithm>
#include <vector>

#include "plot/chart_axes.h"
#include "foundation/chart_tables.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

constexpr const char* kFragmentationLine215 =
    "the EPAX 2.15 cross section parameterization for fragmentation and the ZEFA$++$ 3EER model for in-flight "
    "fission.";

// One menu command: index is a position in kRateDataSets, and beams asks for the plot coloured by
// classes. Data set 3 has no beams command because it has no state file.
struct RateCommand {
  int id;
  int index;
  bool beams;
};
constexpr RateCommand kRateCommands[] = {
    {26220, 0, false}, {26221, 0, true},  {26223, 1, false}, {26235, 4, false}, {26236, 5, false}, {26225, 1, true},
    {26237, 4, true},  {26238, 5, true},  {26224, 2, false}, {26226, 2, true},  {26230, 3, false},
};

// The problem as caption; the body names the data set and the file.
void ReportFileProblem(const RateDataSet& set, const std::string& problem, const std::string& path) {
  User().MessageBox(std::string(set.title) + "\n" + path, problem, mb::kOk | mb::kIconError);
}

}  // namespace

// The order is fixed by the indices in kRateCommands: inserting a set in the middle would shift
// the later commands to other data. A set that names a state file must also name a class file,
// because the beams plot passes both to RateFilePath, which cannot take a null name.
const RateDataSet kRateDataSets[kRateDataSetCount] = {
    {"VOTH_rate.cs", "VOTH_rate.iso", "VOTH_rate.isolist", "VOTH PAC rates",
     {"$/kavo/rates/voth_pac_rates.html$   The rates are estimated based on",
      "the EPAX 2.15 cross section parameterization for fragmentation and the ZEFA++ 3EER model for in-flight "
      "fission.",
      "Primary beam intensities and energies have been used from the PAC beam list"}},
    {"KAVO_rate108.cs", "KAVO_rate108.iso", "KAVO_rate108.isolist", "KAVO fast beam rates (v.1.08) : full power",
     {"$/kavo/rates/kavorates.html$  1us flight is taken into accout. The rates are estimated based on",
      kFragmentationLine215, "Primary beam intensities and energies from the facility's full-power beam list"}},
    {"KAVO_rate107.cs", "KAVO_rate107.iso", "KAVO_rate.isolist", "KAVO rates (v.1.07)",
     {"No corrections for half-lives.  The rates are estimated based on",
      "the EPAX 3.01 cross section parameterization for fragmentation and the ZEFA++ 3EER model for in-flight "
      "fission.",
      "Primary beam intensities and energies from the facility's full-power beam list"}},
    {"ISOL_rate.cs", nullptr, nullptr, "ISOL rates (v.1.0)",
     {"p (70MeV,1 mA) + $238$U,     with 10 ms extraction and 5% efficiency",
      "Use \"9_8/ISOL/ISOLatZEFA.pdf\" of the program's web site for details, and how to change parameters",
      "Target fission has been assumed. Rates were calculated with the ZEFA$++$ Abrasion-Fission model."}},
    {"KAVO_rate108a.cs", "KAVO_rate108a.iso", "KAVO_rate108a.isolist", "KAVO fast beam rates (v.1.08a) : 1st year",
     {"Early operation! 9 beams at reduced power. 1us flight is taken into accout. The rates are estimated based "
      "on",
      kFragmentationLine215, "Primary beam intensities and energies from the facility's early-operation beam list"}},
    {"KAVO_rate108b.cs", "KAVO_rate108b.iso", "KAVO_rate108b.isolist", "KAVO fast beam rates (v.1.08b) : 2nd year",
     {"Second stage! 13 beams at medium power.  1us flight is taken into accout. The rates are estimated based on",
      kFragmentationLine215, "Primary beam intensities and energies from the facility's second-stage beam list"}},
};

std::string RateFilePath(const char* name) { return JoinPath(gProgramDir, std::string("bin/rates/") + name); }

TGraph* PlotRateChart(QWidget* parent, int index, bool beams) {
  if (index < 0 || index >= kRateDataSetCount) return nullptr;
  const RateDataSet& set = kRateDataSets[index];
  // A beams request for a set without a state file becomes a plain rates plot, which also keeps
  // the null name away from RateFilePath.
  beams = beams && set.stateFile != nullptr;
  const std::string rateFile = RateFilePath(set.rateFile);
  CSfile rates;
  rates.SetFileName(rateFile, {}, FileNameSource::kUser);
  // Only -2 is reported as an absent file; any other result goes on to the count test below, which
  // stops when nothing was loaded.
  if (rates.Read(1) == -2) {
    ReportFileProblem(set, "File is absent!", rateFile);
    return nullptr;
  }
  const int n = rates.Count(-1, 0);
  if (n == 0) {
    ReportFileProblem(set, "No data in the file!!", rateFile);
    return nullptr;
  }
  const int mode = beams ? kPlotClassChart : kPlotChart;
  const std::string stateFile = beams ? RateFilePath(set.stateFile) : std::string();
  if (beams && ReadChartTableFile(stateFile) < 0) {
    ReportFileProblem(set, "Can't open ISO-file!", stateFile);
    return nullptr;
  }

  auto* graph = new TGraph(parent, mode, beams ? 2 : 1, 0);
  graph->SetTitle(set.title);
  graph->StartProgress();
  // Cells are given by centre and half-width, so 0.5 in both directions makes each nucleus a unit
  // square: N = 20 covers 19.5 to 20.5.
  std::vector<double> x(n), y(n), half(n, 0.5), values(n);
  // The limits start far outside any nuclide chart and the wrong way round, so the first cell
  // replaces all four.
  double xMin = 1e15, xMax = -1e15, yMin = 1e15, yMax = -1e15;
  for (int i = 0; i < n; ++i) {
    // Progress in percent by integer division: cell 50 of 200 shows 25.
    graph->SetProgress(i * 100 / n);
    x[i] = rates.GetN(i);
    y[i] = rates.GetZ(i);
    values[i] = rates.GetCrossSection(i);
    xMin = std::min(xMin, x[i] - 0.5);
    xMax = std::max(xMax, x[i] + 0.5);
    yMin = std::min(yMin, y[i] - 0.5);
    yMax = std::max(yMax, y[i] + 0.5);
  }
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (beams) {
    plot.SetReloadFile(stateFile);
    plot.SetColourClassFile(RateFilePath(set.classFile));
  }
  // The axes get another 0.1 beyond the cell edges, so the outer cells do not touch the frame:
  // nuclei from N = 10 to 20 give an axis from 9.4 to 20.6.
  plot.SetLayout(0, 1000, 900, 0, 2, xMin - 0.1, xMax + 0.1, yMin - 0.1, yMax + 0.1, false, true, false);
  plot.SetCells(n, x.data(), half.data(), y.data(), half.data(), values.data(), true, mode, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  for (int i = 0; i < 3; ++i) graph->SetNote(set.notes[i], i);
  graph->showMaximized();
  plot.ComputeColourScale();
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  plot.SetUnit("pps");
  return graph;
}

void BindRateChartCommands(ui::CommandTarget& target, QWidget* window) {
  // Each handler captures its own copy of the table entry but only the pointer to the window, so
  // the window must exist for as long as the commands can be sent.
  for (const RateCommand& command : kRateCommands)
    target.OnCommand(command.id, [window, command] { PlotRateChart(window, command.index, command.beams); });
}

}  // namespace zefa
