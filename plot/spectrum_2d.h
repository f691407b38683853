#pragma once
// Two-dimensional spectra in a plot: the channel cells of a count matrix that
// lie wholly inside the visible axis ranges (drawn and summed), the peak under
// the data cursor, and the export of a count or float cell matrix as a
// spectrum file through the spectrum writer the program installs.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "plot/plot_axis_scale.h"
#include "plot/plot_content.h"

namespace zefa {

// Channel (i, j) starts at ((i - 0.5) xBin + xMin, (j - 0.5) yBin + yMin).
struct SpectrumGrid {
  int columns = 0;
  int rows = 0;
  double xMin = 0;
  double yMin = 0;
  double xBin = 1;
  double yBin = 1;
};

// A two-dimensional spectrum as read: channel counts (columns x rows, x
// fastest), the axis limits of the header and the file's format kind.
struct Spectrum2DData {
  int columns = 0;
  int rows = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int formatKind = 0;
  std::vector<std::uint16_t> counts;
};
// The channel grid: bins (max - min) / channels for a ROOT histogram (kind 6),
// whose limits are the outer bin edges, else (max - min + 1) / channels.
SpectrumGrid GridOf(const Spectrum2DData& spectrum);

// A one-dimensional spectrum: the channel values from xMin to xMax.
struct EventSpectrumData {
  double xMin = 0, xMax = 0;
  std::vector<float> values;
};

// Calls cell(x, y, count) with the lower corner of every non-zero channel that
// lies wholly inside the visible ranges (row after row, x fastest); returns
// the sum of their counts.
double ForEachVisibleChannel(const SpectrumGrid& grid, std::span<const std::uint16_t> counts, ValueRange x,
                             ValueRange y, const std::function<void(double x, double y, int count)>& cell);

// The first good peak whose shown value is at least zMin and whose rectangle
// of k sigmas around its centre holds (x, y); -1 when there is none.
int PeakAtCursor(std::span<const PlotPeak> peaks, double x, double y, double zMin, int k);

// What a plot hands to the spectrum writer.
struct SpectrumExport {
  std::string path;
  int kind = 0;  // 4 with the format flag, else 0
  int code = 0;  // plot mode + 450
  int columns = 0;
  int rows = 0;
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // the ranges truncated
  ValueRange xRange, yRange;
  // The 16-bit cells, or else (counts empty) the float cells.
  std::span<const std::uint16_t> counts;
  std::span<const float> values;
};
// The installed writer; it answers what the spectrum writer returns. At
// first WriteSpectrumExport (plot/spectrum_file_io.h); returns the previous one.
using SpectrumExportWriter = std::function<int(const SpectrumExport&)>;
SpectrumExportWriter InstallSpectrumExportWriter(SpectrumExportWriter writer);

// A cell matrix of columns x rows (x fastest) written with the format flag
// (the chosen filter line - 1): with it the ranges are the plot's home ranges,
// without it the channel numbers. -1 when no writer is installed or there are
// no cells.
int ExportSpectrum2D(const std::string& path, int formatFlag, int plotMode, int columns, int rows,
                     std::span<const std::uint16_t> counts, ValueRange homeX, ValueRange homeY);
int ExportSpectrum2D(const std::string& path, int formatFlag, int plotMode, int columns, int rows,
                     std::span<const float> values, ValueRange homeX, ValueRange homeY);

}  // namespace zefa
