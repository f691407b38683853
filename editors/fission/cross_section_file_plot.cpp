/*
 * Draws a nuclide chart, N across and Z up, of the user cross sections or mean excitation energies
 * of the main mechanism. PlotCrossSectionFile reads the given file into a temporary store, or
 * takes the shared one for an empty path. The store's comment is searched for an evaporation run,
 * which then settles the title suffix, the notes, the marker and the least upper limits of the
 * axes. The cells are collected before the graph is created, since its layout needs their limits.
 */
#include "editors/fission/cross_section_file_plot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "plot/chart_axes.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"

namespace zefa::ui {
namespace {

// The run of an evaporation code named in a file's comment; code 0 when none.
struct EvaporationCodeRun {
  int code = 0;  // 1 PACE4, 2 GEMINI
  int Z = 0;
  int N = 0;
  double excitation = 0;  // MeV
  double formation = 0;   // mb
  int mode = 0;
  double maxSpin = 0;     // hbar
};

constexpr const char* kCodeMarkers[] = {"!PACE4 ", "!Gemini "};
constexpr const char* kCodeTitles[] = {" (PACE4)", " (GEMINI)"};
// Just passes "!PACE4 ". After "!Gemini ", which has eight characters, the cursor stands on the
// final blank, which strtod skips.
constexpr int kMarkerSkip = 7;

// The next number after blanks; -777 when there is none.
double NextNumber(const char*& cursor) {
  char* end = nullptr;
  const double value = std::strtod(cursor, &end);
  // strtod leaves end at cursor when it finds no number. The cursor then stays put, so the same
  // text also stops each later call.
  if (end == cursor) return kAbsentValue;
  cursor = end;
  return value;
}

EvaporationCodeRun FindEvaporationCodeRun(const std::string& comment) {
  EvaporationCodeRun run;
  // "!PACE4 " is looked for first and ends the search when found. For "!PACE4 20 22 50.5 300 2 40"
  // the run gets Z 20, N 22, 50.5 MeV, 300 mb, mode 2 and spin 40. The reads must keep the order
  // of the text, and a number that is absent leaves -777 in its field.
  for (int i = 0; i < 2 && run.code == 0; ++i) {
    const std::size_t at = comment.find(kCodeMarkers[i]);
    if (at == std::string::npos) continue;
    run.code = i + 1;
    const char* cursor = comment.c_str() + at + kMarkerSkip;
    run.Z = static_cast<int>(NextNumber(cursor));
    run.N = static_cast<int>(NextNumber(cursor));
    run.excitation = NextNumber(cursor);
    run.formation = NextNumber(cursor);
    run.mode = static_cast<int>(NextNumber(cursor));
    run.maxSpin = NextNumber(cursor);
  }
  return run;
}

// Line i of the comment, without its leading '!'; empty when there is none.
std::string CommentLine(const std::string& comment, int i) {
  std::size_t begin = 0;
  for (int k = 0; k < i; ++k) {
    begin = comment.find('\n', begin);
    if (begin == std::string::npos) return {};
    ++begin;
  }
  // On the last line find gives npos; the length is then still larger than the rest, and substr
  // cuts it at the end.
  std::string line = comment.substr(begin, comment.find('\n', begin) - begin);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty() && line.front() == '!') line.erase(0, 1);
  return line;
}

// One index runs through the four vectors, and half serves as the half-width in both N and Z. The
// limits start inverted, so that the first entry replaces them unless a run has already set the
// upper ones.
struct ChartCells {
  std::vector<double> x, y, half, values;
  double xMin = 1e15, xMax = -1e15, yMin = 1e15, yMax = -1e15;
};

ChartCells CellsOfMainMechanism(const CSfile& store, int quantity, const EvaporationCodeRun& run) {
  ChartCells cells;
  // Keeps the compound nucleus on the chart even if it lies beyond the entries: N = 22 starts xMax
  // at 23, and an entry raises it only from N = 23 on.
  if (run.code != 0) {
    cells.xMax = run.N + 1;
    cells.yMax = run.Z + 1;
  }
  const int main = gOptions->MainMechanism;
  // Entry gives null past the last index, which ends the loop. i counts the whole store, as
  // GetExcitationMean needs; it is not the position in cells.
  for (int i = 0; const Ccross* entry = store.Entry(i); ++i) {
    if (entry->mechanism != main) continue;
    const double n = entry->GetN(), z = entry->GetZ();
    cells.x.push_back(n);
    cells.y.push_back(z);
    cells.half.push_back(0.5);
    cells.values.push_back(quantity == kPlotExcitationEnergies ? store.GetExcitationMean(i) : entry->crossSection);
    cells.xMin = std::min(cells.xMin, n - 0.5);
    cells.xMax = std::max(cells.xMax, n + 0.5);
    cells.yMin = std::min(cells.yMin, z - 0.5);
    cells.yMax = std::max(cells.yMax, z + 0.5);
  }
  return cells;
}

void SetEvaporationNotes(TGraph& graph, TMyPlot& plot, const EvaporationCodeRun& run) {
  plot.SetXMarker(0.5, run.N);
  plot.SetYMarker(0.5, run.Z);
  const std::string compound = Celement(run.Z, run.N).GetText(10);
  graph.SetNote(Format("EVAPORATION  -  Compound nucleus %s;   Mode %d", compound.c_str(), run.mode).c_str(), 0);
  std::string energy = Format("Excitation energy %.1f MeV", run.excitation);
  if (run.mode > 1) energy += Format(";   Max.compound nucleus spin %.1f hbar", run.maxSpin);
  graph.SetNote(energy.c_str(), 1);
  graph.SetNote(Format("Compound nucleus formation cross section: %.2e mb", run.formation).c_str(), 2);
}

void SetFileNotes(TGraph& graph, TMyPlot& plot, const std::string& path, const std::string& comment,
                  bool projectileMarker) {
  if (!path.empty())
    graph.SetNote(Format("input file: \"%s\"", std::filesystem::path(path).filename().string().c_str()).c_str(), 0);
  if (projectileMarker && gProjectile) {
    plot.SetXMarker(0.5, gProjectile->GetN());
    plot.SetYMarker(0.5, gProjectile->GetZ());
  }
  if (comment.empty()) return;
  for (int i = 1; i <= 2; ++i) graph.SetNote(CommentLine(comment, i - 1).c_str(), i);
}

}  // namespace

TGraph* PlotCrossSectionFile(QWidget* parent, const std::string& path, int quantity, bool projectileMarker) {
  std::unique_ptr<CSfile> fileStore;
  const CSfile* store = gUserCrossSections;
  if (!path.empty()) {
    if (!IsReadableRegularFile(path)) {
      User().MessageBox(Format("File \"%s\"is absent!", path.c_str()), "\"ZEFA++\" -  Attention!",
                        mb::kOk | mb::kIconError);
      return nullptr;
    }
    fileStore = std::make_unique<CSfile>();
    fileStore->SetFileName(path, {}, FileNameSource::kUser);
    fileStore->Read(quantity == kPlotExcitationEnergies ? 2 : 1);
    store = fileStore.get();
  }
  // Leaving here avoids an empty window and keeps the inverted limits of ChartCells out of the
  // layout.
  if (store == nullptr || store->Count(gOptions->MainMechanism) == 0) return nullptr;
  const EvaporationCodeRun run = FindEvaporationCodeRun(store->GetComment());
  const ChartCells cells = CellsOfMainMechanism(*store, quantity, run);

  auto* graph = new TGraph(parent, kPlotChart, 0);
  std::string title = quantity == kPlotExcitationEnergies ? "Excitation energy" : "Cross-sections";
  if (run.code != 0) title += kCodeTitles[run.code - 1];
  graph->SetTitle(title.c_str());
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 900, 0, 2, cells.xMin - 0.1, cells.xMax + 0.1, cells.yMin - 0.1, cells.yMax + 0.1, false,
                 true, false);
  plot.SetCells(static_cast<int>(cells.x.size()), cells.x.data(), cells.half.data(), cells.y.data(),
                cells.half.data(), cells.values.data(), true, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons (N)", "Protons (Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  // An evaporation run comes first: the file name, the comment lines and the projectile marker are
  // then left out, even if projectileMarker is set.
  if (run.code != 0)
    SetEvaporationNotes(*graph, plot, run);
  else
    SetFileNotes(*graph, plot, path, store->GetComment(), projectileMarker);
  if (quantity == kPlotExcitationEnergies) plot.SetUnit("MeV");
  graph->show();
  plot.ComputeColourScale();
  graph->Command(kCmSizeRectangles);
  if (!projectileMarker) {
    plot.BuildChartCells(kAxisN, kAxisZ);
    graph->EnableBackgroundTool();
  }
  return graph;
}

}  // namespace zefa::ui
