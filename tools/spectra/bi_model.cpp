/*
 * Writes spectra made of Gaussians at the peaks that a search left in its state. Binary kinds go
 * through the output's handle, text kinds through the stream of an AtomicFileWriter, and both end
 * in FinishModelFile, which closes the output. The state's row buffer is reused for the model, so
 * the spectrum row in it is lost. The 2D writer sums the peaks at each channel, while the 1D
 * writer first adds every good peak to the buffer and then writes it. Kind numbers differ between
 * the two dimensions.
 */
#include "tools/spectra/bi_model.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "numerics/distribution2.h"
#include "platform/system/atomic_file_writer.h"
#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"

namespace zefa {
namespace {

// Writes a header record through the binary handle; false on a short write.
bool WriteRecord(int handle, const unsigned char* bytes, std::size_t n) {
  // write returns -1 on an error, so the comparison is made in the signed type.
  return ::write(handle, bytes, n) == static_cast<ssize_t>(n);
}

// A blank VOTH binary header, so that the file reads back.
bool WriteVOTHBinaryHeader(int handle) {
  const std::vector<unsigned char> blanks(kVOTHBinaryHeaderBytes, ' ');
  return WriteRecord(handle, blanks.data(), blanks.size());
}

// Writes `rows` rows of the row buffer; false when one cannot be written.
bool WriteRows(G_spectre& output, const std::vector<float>& row, int rows, int& position) {
  for (int j = 0; j < rows; ++j)
    if (WriteBinaryRowFromFloat(output, row, position) < 0) return false;
  return true;
}

// Puts the written text or binary file in its target's place, or keeps the
// old file when a write failed; false when the new file did not take its place.
bool FinishModelFile(G_spectre& output, AtomicFileWriter* text, bool written) {
  if (!written) output.SetWriteFailed("write error");
  // Commit is not reached after a failed write, which leaves the target file as it was.
  if (text != nullptr) written = written && text->Commit() == FileReplaceResult::kWritten;
  // Close comes first in the expression so that it also runs when the writing failed.
  return output.Close() && written;
}

// 2D model value at (x, y) from the good peaks.
double ModelValue(const BiSearchState& st, const std::vector<int>& good, double x, double y) {
  double value = 0;
  for (int k : good) {
    const BiPeak& p = st.peaks[static_cast<std::size_t>(k)];
    const double dx = x - p.xmean, dy = y - p.ymean;
    // The cut is a rectangle of 3 sigma on each axis. Inside it, profileMax 100 with sigx 2 gives
    // 100 * exp(-4 * 0.125) = 60.7 at dx = 2 and dy = 0.
    if (std::fabs(dy) < 3 * p.sigy && std::fabs(dx) < 3 * p.sigx)
      value += p.profileMax * std::exp(-dx * dx * p.xFactor - dy * dy * p.yFactor);
  }
  return value;
}

}  // namespace

bool WriteModelSpectrum2D(BiSearchState& st, G_spectre& output, const SpectrumRunHeader& header) {
  const int kind = output.Kind();
  const bool binary = output.IsBinary();
  std::unique_ptr<AtomicFileWriter> text;
  std::FILE* file = nullptr;
  if (binary) {
    if (CreateBinarySpectrum(output) < 0) return false;
  } else if ((file = (text = std::make_unique<AtomicFileWriter>(output.FileName()))->Stream()) == nullptr) {
    return false;
  }
  bool written = true;
  if (kind == 0) WriteVOTHAsciiHeader(file, output, header);
  if (kind == 1) written = WriteVOTHBinaryHeader(output.Handle());
  if (kind == 2) {
    const auto bytes = st.axes.Encode();
    written = WriteRecord(output.Handle(), bytes.data(), bytes.size());
  }
  if (kind == 3) written = WriteRecord(output.Handle(), header.Bytes(), SpectrumRunHeader::kSize);
  if (kind == 4 || kind == 5) WritePlainAsciiHeader(file, header, &st.axes);
  if (kind == 6) WriteRootMacroHead(file, output, header);

  std::vector<int> good;
  for (int k = 0; k <= st.LastPeak(); ++k)
    if (st.BiIsGoodPeak(k)) good.push_back(k);
  // Only the window's channels are set below, so those beside it stay zero in every binary row.
  std::fill(st.rowBuffer.begin(), st.rowBuffer.end(), 0.0f);
  int position = 0;
  // A binary file holds the whole axis: with ny = 100 and a window of rows 20..79, 20 blank rows
  // go before the 60 model rows and 100 - 1 - 79 = 20 after them.
  if (binary) written = written && WriteRows(output, st.rowBuffer, st.iyFirst, position);
  const long nx = st.axes.nx;
  for (int j = 0; j < st.nyw && written; ++j) {
    const long y = st.iyFirst + j;
    for (int i = 0; i < st.nxw; ++i) {
      const long x = st.ixFirst + i;
      // xValues covers the whole axis and is indexed by channel; yValues covers only the window
      // and is indexed by its row.
      const double value = ModelValue(st, good, st.xValues[static_cast<std::size_t>(x)], st.yValues[static_cast<std::size_t>(j)]);
      st.rowBuffer[static_cast<std::size_t>(x)] = static_cast<float>(value);
      // The plain text kinds list whole counts and leave out zeros, whereas the ROOT macro keeps
      // fractions.
      const int whole = ChannelToLong(value);
      if (kind == 0 && whole != 0) std::fprintf(file, "(%ld %ld) %d\n", x, y, whole);
      if ((kind == 4 || kind == 5) && whole != 0) std::fprintf(file, "%ld %ld %d\n", x, y, whole);
      if (kind == 6 && value != 0) WriteRootBinLine(file, output, RootBin2D(x, y, nx), value);
    }
    if (binary) written = WriteRows(output, st.rowBuffer, 1, position);
  }
  if (kind == 0) std::fputs("(-1 -1) -1\n", file);
  if (kind == 6) WriteRootMacroEnd(file, output);
  if (binary && written) {
    std::fill(st.rowBuffer.begin(), st.rowBuffer.end(), 0.0f);
    written = WriteRows(output, st.rowBuffer, st.axes.ny - 1 - st.iyLast, position);
  }
  return FinishModelFile(output, text.get(), written);
}

bool WriteModelSpectrum1D(BiSearchState& st, G_spectre& output, const SpectrumRunHeader& header,
                          distribution2& curve, bool create) {
  using H = SpectrumRunHeader;
  const int kind = output.Kind();
  std::unique_ptr<AtomicFileWriter> text;
  std::FILE* file = nullptr;
  // From here on create also records whether the output could be opened; the model is still
  // computed without it, because the caller gets the curve in either case.
  if (create) {
    if (output.IsBinary())
      create = CreateBinarySpectrum(output) >= 0;
    else
      create = (file = (text = std::make_unique<AtomicFileWriter>(output.FileName()))->Stream()) != nullptr;
    if (!create) ShowSpectrumError("Writing error!");
  }
  if (create) {
    if (kind == 0 || kind == 1) std::fprintf(file, "%s Events\n", header.Field(H::kXTitle, H::kXTitleWidth).c_str());
    if (kind == 2) WriteVOTHAsciiHeader(file, output, header);
    if (kind == 3) WriteVOTHBinaryHeader(output.Handle());
    if (kind == 4) WriteRecord(output.Handle(), header.Bytes(), H::kSize);
    if (kind == 5) WriteRootMacroHead(file, output, header);
  }

  std::fill(st.rowBuffer.begin(), st.rowBuffer.end(), 0.0f);
  for (int k = 0; k <= st.LastRowPeak(); ++k) {
    if (!st.BiIsGoodLinePeak(k)) continue;
    const BiLinePeak& p = st.rowPeaks[static_cast<std::size_t>(k)];
    // left and right count from the window's first channel, hence the shift by ixFirst below. The
    // Gaussian is also cut at this range, even where 3 sigma would reach further.
    for (int i = p.left; i <= p.right; ++i) {
      const double d = std::fabs(p.centroid - st.coordinates[static_cast<std::size_t>(i)]);
      // Written as a negation so that a distance or width that is not a number is skipped as well.
      if (!(d <= 3 * p.sigma)) continue;
      const double value = p.max * std::exp(-d * d / (2 * p.sigma * p.sigma));
      const int channel = st.ixFirst + i;
      // Neighbouring peaks may cover the same channel, so their values add up.
      st.rowBuffer[static_cast<std::size_t>(channel)] += static_cast<float>(value);
      if (channel <= curve.GetN()) curve.AddValue(channel, value);
    }
  }
  if (!create) return false;

  const int nx = st.axes.nx;
  int position = 0;
  // Binary output has no stream, so this loop is passed over and the row is written in one piece
  // below.
  for (int i = 0; i < nx && file != nullptr; ++i) {
    const double x = st.xValues[static_cast<std::size_t>(i)], value = st.rowBuffer[static_cast<std::size_t>(i)];
    if (kind == 0 || kind == 1) std::fprintf(file, "%f %f\n", x, value);
    if (kind == 2 && ChannelToLong(value) != 0) std::fprintf(file, "(%d) %d\n", ChannelToLong(x), ChannelToLong(value));
    if (kind == 5 && value != 0) WriteRootBinLine(file, output, i + 1, value);
  }
  if (kind == 2) std::fputs("(-1) -1\n", file);
  if (kind == 5) WriteRootMacroEnd(file, output);
  const bool written = !output.IsBinary() || WriteBinaryRowFromFloat(output, st.rowBuffer, position) >= 0;
  // A failed row was shown as it failed; a file that cannot take its place is shown here.
  if (!FinishModelFile(output, text.get(), written) && written)
    ShowSpectrumError("Writing error!", text ? text->Error() : output.WriteError());
  return create;
}

}  // namespace zefa
