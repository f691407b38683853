/*
 * Moves spectra between files and plots in both directions. Reading opens the file, checks the
 * axes, reads the channels, closes the descriptor and only then fills the caller's result, so a
 * failed read leaves that result as it was. Loading picks the one- or two-dimensional path from
 * the descriptor and passes the data to the plot. Writing builds a new descriptor and header from
 * a plot's export record and calls the text writer for shorts or floats.
 */
#include "plot/spectrum_file_io.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "plot/my_plot.h"
#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"

namespace zefa {

namespace {

// Opens the file and reads its header; true when it can be read on.
bool OpenSpectrum(G_spectre& spectre, SpectrumAxes& axes) {
  SpectrumRunHeader header;
  return spectre.SetHandle(OpenAndReadHeader(spectre, axes, header)) >= 0;
}

// The nx x ny channels of an opened two-dimensional file.
bool ReadMatrix(G_spectre& spectre, const SpectrumAxes& axes, std::span<std::int16_t> matrix) {
  // Text files are read in one call, binary files row by row into consecutive slices of the
  // matrix.
  if (spectre.IsText()) return ReadText2DMatrix(spectre, matrix, axes) == kSpectrumTextOk;
  const auto nx = static_cast<std::size_t>(axes.nx);
  // Declared outside the loop because the row reads share one position, so the rows must be read
  // in order.
  int recordPosition = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(axes.ny); ++j)
    if (ReadBinaryRowAsShort(spectre, matrix.subspan(j * nx, nx), recordPosition) < 0) return false;
  return true;
}

// The channel values of an opened one-dimensional file.
bool ReadChannels(G_spectre& spectre, const SpectrumAxes& axes, std::vector<float>& values) {
  values.assign(static_cast<std::size_t>(axes.nx), 0.0f);
  if (spectre.IsText()) {
    // The text reader gets buffers one element longer than the channel count; only the first nx y
    // values are kept.
    std::vector<float> x(values.size() + 1), y(values.size() + 1);
    if (ReadText1D(spectre, x, y, axes) != kSpectrumTextOk) return false;
    std::copy_n(y.begin(), values.size(), values.begin());
    return true;
  }
  int recordPosition = 0;
  // Here a result of zero counts as failure too.
  return ReadBinaryRowAsFloat(spectre, values, recordPosition) > 0;
}

}  // namespace

bool ReadSpectrum2D(G_spectre& spectre, Spectrum2DData& out) {
  SpectrumAxes axes;
  // The order matters: a file of the wrong dimension is never opened, and the axes are looked at
  // only after the header has been read.
  bool read = spectre.Is2D() && OpenSpectrum(spectre, axes) && axes.nx > 0 && axes.ny > 0;
  std::vector<std::int16_t> matrix;
  if (read) {
    matrix.resize(static_cast<std::size_t>(axes.nx) * static_cast<std::size_t>(axes.ny));
    read = ReadMatrix(spectre, axes, matrix);
  }
  // Runs before either return, so the descriptor is closed on failure as well.
  spectre.Close();
  if (!read) return false;
  out = {axes.nx, axes.ny, axes.xmin, axes.xmax, axes.ymin, axes.ymax, spectre.Kind(), {}};
  out.counts.resize(matrix.size());
  std::transform(matrix.begin(), matrix.end(), out.counts.begin(),
                 [](std::int16_t v) { return static_cast<std::uint16_t>(std::max<std::int16_t>(v, 0)); });
  return true;
}

bool ReadEventSpectrum(G_spectre& spectre, EventSpectrumData& out) {
  SpectrumAxes axes;
  std::vector<float> values;
  const bool read = spectre.Is1D() && OpenSpectrum(spectre, axes) && axes.nx > 0 && ReadChannels(spectre, axes, values);
  spectre.Close();
  if (!read) return false;
  out = {axes.xmin, axes.xmax, std::move(values)};
  return true;
}

// The plot is touched only after the whole file has been read, so a read failure leaves it
// unchanged.
bool LoadSpectrumFile(TMyPlot& plot, G_spectre& spectre) {
  if (spectre.Is2D()) {
    Spectrum2DData spectrum;
    return ReadSpectrum2D(spectre, spectrum) && plot.LoadSpectrum2D(spectrum);
  }
  EventSpectrumData spectrum;
  return ReadEventSpectrum(spectre, spectrum) && plot.LoadEventSpectrum(spectrum);
}

int WriteSpectrumExport(const SpectrumExport& exported) {
  using H = SpectrumRunHeader;
  // Empty counts select the float cells, so an export must fill exactly one of the two spans.
  const bool floats = exported.counts.empty();
  G_spectre spectre(2, exported.kind, floats ? kFloatValues : kWordValues);
  spectre.SetFileName(exported.path);
  SpectrumRunHeader header;
  FillRunHeader(header, spectre);
  header.SetInt(H::kNx, exported.columns);
  header.SetInt(H::kNy, exported.rows);
  header.SetInt(H::kXmin, exported.xMin);
  header.SetInt(H::kXmax, exported.xMax);
  header.SetInt(H::kYmin, exported.yMin);
  header.SetInt(H::kYmax, exported.yMax);
  // The axis record carries the exact ranges, while the header fields above hold the truncated
  // ones.
  const SpectrumAxes axes{exported.columns, exported.rows, exported.xRange.low, exported.xRange.high,
                          exported.yRange.low, exported.yRange.high};
  if (floats) return WriteAscii2DFloat(true, spectre, exported.values, header, &axes);
  std::vector<std::int16_t> channels(exported.counts.size());
  // Clamps before narrowing: 40000 is written as 32767, where a plain cast would give -25536.
  std::transform(exported.counts.begin(), exported.counts.end(), channels.begin(),
                 [](std::uint16_t v) { return static_cast<std::int16_t>(std::min<std::uint16_t>(v, 32767)); });
  return WriteAscii2DShort(true, spectre, channels, header, &axes);
}

}  // namespace zefa
