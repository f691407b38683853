// The cell setters of chart plots and their colour scale.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "plot/chart_axes.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "plot/my_plot.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

// Replaces the plot's content with count cells, then sets the z scale for the mode. The arrays
// need count entries each; extras, labels and single labels may be null.
void TMyPlot::SetCells(int count, const double* x, const double* xHalf, const double* y, const double* yHalf,
                       const double* values, bool log, int mode, const double* extras, const char* const* labels) {
  if (Count() > 0) ClearContent();
  mode_ = mode;
  for (int i = 0; i < count; ++i) {
    // Absent values make no cell, which keeps -777 out of the value range below.
    if (values[i] == kAbsentValue) continue;
    PlotCell cell{x[i], xHalf[i], y[i], yHalf[i], values[i], extras ? extras[i] : 0, {}};
    if (labels && labels[i]) {
      const std::size_t length = std::strlen(labels[i]);
      // A label over 18 characters is dropped, not cut, so the cell has none.
      if (length >= 1 && length <= kCellLabelMaxLength) cell.label = labels[i];
    }
    cells_.push_back(std::move(cell));
  }

  double vmin = 1e50;
  double vmax = log ? 1e-50 : -1e50;
  bool any = false;
  for (const PlotCell& cell : cells_) {
    if (log && cell.value <= 0) continue;
    vmin = std::min(vmin, cell.value);
    vmax = std::max(vmax, cell.value);
    any = true;
  }
  // Reached with no cells, or on a logarithmic scale with no positive value; the start values must
  // not become limits.
  if (!any) vmin = vmax = 0;
  // A narrow range such as 1 to 20 is shown linearly even if log was asked for.
  if (vmin > 0.99 && vmax < 25) log = false;

  if (mode == kPlotChart) {
    // The linear limits are taken before the clamps below, which would lift a zero or negative
    // minimum.
    zScale_.linearMin = vmin - 1e-25;
    zScale_.linearStep = (vmax - vmin) / kColourLevels;
    vmin = std::max(vmin, 1e-100);
    vmax = std::max(vmax, 1e-99);
    // Limits the logarithmic range to 51 decades: values 0 to 1000 first get a minimum of 1e-100,
    // then 1e-48.
    if (vmin < 1) vmin = std::max(vmin, vmax / 1e51);
    zScale_.logMin = vmin / 1.2;
    zScale_.decadesPerLevel = DecadesPerLevel(vmin, vmax);
    zScale_.log = log;
    CreateColourScale();
    return;
  }
  zScale_.linearMin = -1e50;
  zScale_.logMin = 1e-50;
  ReadColourClasses();
}

// The classes of a class chart: one per line holding a double quote, each
// "name" followed by its colour; lines up to 99 characters.
void TMyPlot::ReadColourClasses() {
  colourClasses_.clear();
  if (colourClassFile_.empty()) return;
  std::istringstream file(ReadFileText(colourClassFile_, kColourClassFileLimit).value_or(""));
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(file, line)) {
    line = line.substr(0, 99);
    // The first line without a quote ends the table, even if more classes follow. A quote past
    // character 99 does not count.
    if (line.find('"') == std::string::npos) break;
    lines.push_back(line);
  }
  for (std::size_t j = 0; j < lines.size(); ++j) {
    color35_class cls;
    // The fallback colour is a grey by position: class 3 gets 48 in each byte, and from class 16
    // on the limit of 255 holds.
    const int grey = static_cast<int>(std::min<std::size_t>(j * 16, 255));
    cls.colour = static_cast<ColourWord>(grey | (grey << 8) | (grey << 16));
    const std::size_t first = lines[j].find('"');
    const std::size_t second = lines[j].find('"', first + 1);
    if (second != std::string::npos) {
      cls.name = lines[j].substr(first + 1, second - first - 1);
      cls.colour = static_cast<ColourWord>(std::strtol(lines[j].c_str() + second + 1, nullptr, 10));
    }
    // A line lacking its second quote still adds an unnamed class, so later classes keep their
    // index.
    colourClasses_.push_back(std::move(cls));
  }
}

// The other plot must not be this one, as the content is cleared before its cells are read. Extras
// and labels are not copied.
void TMyPlot::CopyCellsFrom(const TMyPlot& other, int mode) {
  if (Count() > 0) ClearContent();
  mode_ = mode;
  for (const PlotCell& from : other.cells_) cells_.push_back({from.x, from.xHalf, from.y, from.yHalf, from.value, 0, {}});
  zScale_.logMin = other.zScale_.logMin;
  zScale_.linearMin = other.zScale_.linearMin;
  if (mode != kPlotChart) return;
  zScale_.decadesPerLevel = other.zScale_.decadesPerLevel;
  zScale_.linearStep = other.zScale_.linearStep;
  zScale_.log = other.zScale_.log;
  CreateColourScale();
  colours_ = other.colours_;
}

void TMyPlot::BuildChartCells(int xCode, int yCode) {
  // Existing background cells are kept, so a call with other axis codes has no effect until they
  // are emptied.
  if (!(mode_ == kPlotChart || mode_ == kPlotClassChart) || !backgroundCells_.empty()) return;
  backgroundBuilt_ = true;
  for (int Z = 1; Z <= 200; ++Z) {
    for (int N = 0; N <= 500; ++N) {
      const int state = NuclideStateAt(Z, N);
      if (state <= 0 || state == kStateUnbound) continue;
      int a = 0;
      int b = 0;
      AxisValuesOfNucleus(Z, N, xCode, yCode, true, a, b);
      // Cells of unknown state are 0.8 wide instead of 1, leaving a gap to neighbours one unit
      // away.
      const double half = state == kStateUnknown ? 0.4 : 0.5;
      backgroundCells_.push_back({static_cast<double>(a), half, static_cast<double>(b), half, 0, 0, {}});
    }
  }
}

}  // namespace zefa
