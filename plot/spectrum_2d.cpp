/*
 * Works out where the channels of a count matrix lie, sums the visible ones, finds the peak under
 * the cursor and hands cell matrices to a spectrum writer. Both export overloads build the same
 * record and differ only in which cell span they fill. The writer is one replaceable function
 * shared by the whole program.
 */
#include "plot/spectrum_2d.h"

#include <cmath>
#include <utility>

#include "plot/spectrum_file_io.h"

namespace zefa {

namespace {

constexpr int kExportCodeOffset = 450;
constexpr int kRootHistogramKind = 6;

// The static is built on first use, so a writer can be installed during static initialisation too.
// The reference lets the installer swap it in place.
SpectrumExportWriter& Writer() {
  static SpectrumExportWriter writer = WriteSpectrumExport;
  return writer;
}

// The export without its cells.
SpectrumExport ExportOf(const std::string& path, int formatFlag, int plotMode, int columns, int rows,
                        ValueRange homeX, ValueRange homeY) {
  SpectrumExport out;
  out.path = path;
  out.kind = formatFlag ? 4 : 0;
  out.code = plotMode + kExportCodeOffset;
  out.columns = columns;
  out.rows = rows;
  // Without the format flag, 100 columns give the range 0 to 99.
  out.xRange = formatFlag ? homeX : ValueRange{0, columns - 1.0};
  out.yRange = formatFlag ? homeY : ValueRange{0, rows - 1.0};
  // The casts drop the fraction towards zero, so -2.7 becomes -2; xRange and yRange keep the exact
  // limits.
  out.xMin = static_cast<int>(out.xRange.low), out.xMax = static_cast<int>(out.xRange.high);
  out.yMin = static_cast<int>(out.yRange.low), out.yMax = static_cast<int>(out.yRange.high);
  return out;
}

// The spans only point at the caller's cells, which must stay alive until the writer returns.
int WriteExport(SpectrumExport out, std::span<const std::uint16_t> counts, std::span<const float> values) {
  if (!Writer() || out.columns <= 0 || out.rows <= 0) return -1;
  out.counts = counts;
  out.values = values;
  return Writer()(out);
}

}  // namespace

double ForEachVisibleChannel(const SpectrumGrid& grid, std::span<const std::uint16_t> counts, ValueRange x,
                             ValueRange y, const std::function<void(double x, double y, int count)>& cell) {
  double sum = 0;
  // A matrix shorter than the grid gives 0 and no calls, which keeps the index below in bounds.
  if (counts.size() < static_cast<std::size_t>(grid.columns) * grid.rows) return sum;
  for (int j = 0; j < grid.rows; ++j) {
    const double cy = (j - 0.5) * grid.yBin + grid.yMin;
    // With yMin 0 and yBin 1, row 0 covers -0.5 to 0.5, so a visible range starting at 0 leaves it
    // out.
    if (cy < y.low || cy + grid.yBin > y.high) continue;
    for (int i = 0; i < grid.columns; ++i) {
      const int m = counts[static_cast<std::size_t>(j) * grid.columns + i];
      const double cx = (i - 0.5) * grid.xBin + grid.xMin;
      if (m == 0 || cx < x.low || cx + grid.xBin > x.high) continue;
      sum += m;
      // An empty function is allowed when only the sum is wanted.
      if (cell) cell(cx, cy, m);
    }
  }
  return sum;
}

SpectrumGrid GridOf(const Spectrum2DData& s) {
  SpectrumGrid grid{s.columns, s.rows, s.xMin, s.yMin, 1, 1};
  if (s.columns <= 0 || s.rows <= 0) return grid;
  // Limits 0 and 99 over 100 channels give a bin of (99 - 0 + 1) / 100 = 1; a ROOT histogram gets
  // the same bin from edges 0 and 100.
  const double extra = s.formatKind == kRootHistogramKind ? 0 : 1;
  grid.xBin = (s.xMax - s.xMin + extra) / s.columns;
  grid.yBin = (s.yMax - s.yMin + extra) / s.rows;
  return grid;
}

// The first match in list order wins, even if a later peak lies nearer to the cursor.
int PeakAtCursor(std::span<const PlotPeak> peaks, double x, double y, double zMin, int k) {
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const PlotPeak& p = peaks[i];
    if (!p.good || p.shown < zMin) continue;
    if (std::fabs(x - p.xMean) <= k * p.xSigma && std::fabs(y - p.yMean) <= k * p.ySigma) return static_cast<int>(i);
  }
  return -1;
}

// Installing an empty function makes exports return -1. The returned writer lets the caller put
// the old one back.
SpectrumExportWriter InstallSpectrumExportWriter(SpectrumExportWriter writer) {
  return std::exchange(Writer(), std::move(writer));
}

int ExportSpectrum2D(const std::string& path, int formatFlag, int plotMode, int columns, int rows,
                     std::span<const std::uint16_t> counts, ValueRange homeX, ValueRange homeY) {
  return WriteExport(ExportOf(path, formatFlag, plotMode, columns, rows, homeX, homeY), counts, {});
}

int ExportSpectrum2D(const std::string& path, int formatFlag, int plotMode, int columns, int rows,
                     std::span<const float> values, ValueRange homeX, ValueRange homeY) {
  return WriteExport(ExportOf(path, formatFlag, plotMode, columns, rows, homeX, homeY), {}, values);
}

}  // namespace zefa
