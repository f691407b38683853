/*
 * Turns spectra held in memory into files: 2D text spectra, rows of binary channels and the pieces
 * of a ROOT macro. Both public 2D text writers share one template, which checks kind and sizes
 * before it opens anything, writes a header and a line per occupied channel, and finishes with a
 * commit. WriteMatrixSpectrum builds its own header and 16-bit channels and ends in the same path.
 * Binary rows and macro lines go to a file the caller has opened, so their order is the caller's
 * task.
 */
#include "tools/spectra/spectrum_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/system/atomic_file_writer.h"
#include "tools/spectra/binary_rows.h"
#include "tools/spectra/spectrum_reader.h"

namespace zefa {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Sizes and ranges of a written spectrum.
struct WrittenAxes {
  int nx, ny;
  double xmin, xmax, ymin, ymax;
};

WrittenAxes AxesOf(const SpectrumRunHeader& header, const SpectrumAxes* axes) {
  using H = SpectrumRunHeader;
  if (axes != nullptr) return {axes->nx, axes->ny, axes->xmin, axes->xmax, axes->ymin, axes->ymax};
  return {header.Int(H::kNx),   header.Int(H::kNy),   double(header.Int(H::kXmin)),
          double(header.Int(H::kXmax)), double(header.Int(H::kYmin)), double(header.Int(H::kYmax))};
}

// Step between channel coordinates: a grid of n - 1 intervals, the whole range for one channel.
double GridStep(double low, double high, int n) { return n > 1 ? (high - low) / (n - 1) : high - low; }

template <typename Value>
int WriteAscii2D(bool report, const G_spectre& spectre, std::span<const Value> matrix, const SpectrumRunHeader& header,
                 const SpectrumAxes* axes) {
  constexpr bool kInteger = std::is_integral_v<Value>;
  const int kind = spectre.Kind();
  if (kind != 0 && kind != 4 && kind != 5) {
    if (report) ShowSpectrumError("Error spectr format for ASCII-writing!");
    return -4;
  }
  const WrittenAxes a = AxesOf(header, axes);
  // A negative int would turn into a huge size_t, so the signs are tested before the casts. A
  // matrix larger than nx * ny passes and its tail is left out; a smaller one would be read past
  // its end.
  if (a.nx < 0 || a.ny < 0 || static_cast<std::size_t>(a.nx) * static_cast<std::size_t>(a.ny) > matrix.size()) return -1;
  AtomicFileWriter output(spectre.FileName());
  std::FILE* file = output.Stream();
  if (file == nullptr) {
    if (report) ShowSpectrumError("Opening error!", output.Error());
    return -2;
  }
  if (kind == 0)
    WriteVOTHAsciiHeader(file, spectre, header);
  else
    WritePlainAsciiHeader(file, header, axes);
  // With 5 channels from 0 to 8 the step is 2, so the channels land on 0, 2, 4, 6 and 8.
  const double dx = GridStep(a.xmin, a.xmax, a.nx), dy = GridStep(a.ymin, a.ymax, a.ny);
  for (int y = 0; y < a.ny; ++y) {
    for (int x = 0; x < a.nx; ++x) {
      const Value v = matrix[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.nx) + static_cast<std::size_t>(x)];
      // Empty channels get no line. Integers keep negative counts, while the negated test drops
      // NaN and negative floats along with zero.
      if (kInteger ? v == 0 : !(v > 0)) continue;
      const double X = a.xmin + x * dx, Y = a.ymin + y * dy;
      if constexpr (kInteger) {
        // For 7 in channel (2, 1), with both axes starting at 10 in steps of 0.5, kind 0 gives "(2
        // 1) 7" and the others "11 10.5 7".
        if (kind == 0)
          std::fprintf(file, "(%d %d) %d\n", x, y, static_cast<int>(v));
        else
          std::fprintf(file, "%g %g %d\n", X, Y, static_cast<int>(v));
      } else {
        if (kind == 0)
          std::fprintf(file, "(%d %d) %g\n", x, y, static_cast<double>(v));
        else
          std::fprintf(file, "%g %g %g\n", X, Y, static_cast<double>(v));
      }
    }
  }
  // Ends the list with a point no channel can have, since channel numbers start at 0.
  if (kind == 0) std::fputs("(-1 -1) -1\n", file);
  if (output.Commit() != FileReplaceResult::kWritten) {
    if (report) ShowSpectrumError("Opening error!", output.Error());
    return -2;
  }
  return kSpectrumTextOk;
}

}  // namespace

void WriteVOTHAsciiHeader(std::FILE* file, const G_spectre& spectre, const SpectrumRunHeader& header) {
  using H = SpectrumRunHeader;
  const bool twoD = spectre.Is2D();
  const std::string name = header.Text(H::kName, H::kNameWidth);
  if (twoD)
    std::fprintf(file, "\"%s\" (%d %d)\n", name.c_str(), header.Int(H::kNx), header.Int(H::kNy));
  else
    std::fprintf(file, "\"%s\" (%d)\n", name.c_str(), header.Int(H::kNx));

  // The date field holds dd-mmm-yyyy (read from a VOTH file) or dd-mm-yyyy (a fresh header).
  const std::string date = header.Field(H::kDate, H::kDateWidth);
  // In 05-Mar-1999 the month fills positions 3 to 5 and the year starts at 7; in 05-03-1999 a dash
  // stands at 5 and the year starts at 6. substr throws when its start lies past the end, so the
  // field needs at least seven characters.
  std::string month = date.substr(3, 3), year = date.substr(7, 4);
  if (date[5] == '-') {
    const int m = std::atoi(date.substr(3, 2).c_str());
    // atoi gives 0 for text that is no number; the clamp turns that into Jan and keeps the index
    // inside the table.
    month = kMonths[std::clamp(m, 1, 12) - 1];
    year = date.substr(6, 4);
  }
  std::fprintf(file, "*** %s %s %s %s\n", month.c_str(), date.substr(0, 2).c_str(),
               header.Field(H::kTime, H::kTimeWidth).c_str(), year.c_str());
  std::fputs(" 1\n", file);
  std::fprintf(file, "%1d %s\n", spectre.Dimension(), WordKindName(spectre.WordKind()));
  std::fprintf(file, "(\"%s", header.Text(H::kXTitle, H::kXTitleWidth).c_str());
  if (twoD) std::fprintf(file, "\" \"%s", header.Text(H::kYTitle, H::kYTitleWidth).c_str());
  std::fputs("\")\n", file);
  // The text data readers answer -4 for a VOTH file without this line.
  std::fputs("--------------------------------------------\n", file);
}

int WritePlainAsciiHeader(std::FILE* file, const SpectrumRunHeader& header, const SpectrumAxes* axes) {
  const WrittenAxes a = AxesOf(header, axes);
  std::fprintf(file, "%d %d 0 - header: dimension x,y \n", a.nx, a.ny);
  std::fprintf(file, "%f %f 0 - header: x-axis (min,max)\n", a.xmin, a.xmax);
  std::fprintf(file, "%f %f 0 - header: y-axis (min,max)\n", a.ymin, a.ymax);
  return 1;
}

// Opens the brace that WriteRootMacroEnd closes and declares the pointer the bin lines use, so the
// three calls need a descriptor of the same dimension.
void WriteRootMacroHead(std::FILE* file, const G_spectre& spectre, const SpectrumRunHeader& header) {
  using H = SpectrumRunHeader;
  std::fputs("{\n", file);
  std::fputs("//========= Macro generated by ZEFA++\n ", file);
  std::fprintf(file, "//========= %s %s\n", header.Field(H::kDate, 10).c_str(), header.Field(H::kTime, H::kTimeWidth).c_str());
  const char* name = spectre.histogramName.c_str();
  if (spectre.Is1D()) {
    std::fprintf(file, "TH1F *hZEFA = new TH1F(\"%s\",\"%s\",%d,%d,%d);", name, spectre.title.c_str(),
                 header.Int(H::kNx), header.Int(H::kXmin), header.Int(H::kXmax));
  } else {
    std::fprintf(file, "TH2F *hZEFA2 = new TH2F(\"%s\",\"%s:%s\",%d,%d,%d,%d,%d,%d);\n", name,
                 spectre.secondTitle.c_str(), spectre.title.c_str(), header.Int(H::kNx), header.Int(H::kXmin),
                 header.Int(H::kXmax), header.Int(H::kNy), header.Int(H::kYmin), header.Int(H::kYmax));
  }
}

// ROOT keeps bin 0 for underflow, so in 1D the first channel is bin 1; in 2D with nx 80, RootBin2D
// puts channel (0, 0) at bin 83.
void WriteRootBinLine(std::FILE* file, const G_spectre& spectre, long bin, double value) {
  std::fprintf(file, "     %s->SetBinContent(%ld,%g);\n", spectre.Is1D() ? "hZEFA" : "hZEFA2", bin, value);
}

void WriteRootMacroEnd(std::FILE* file, const G_spectre& spectre) {
  std::fprintf(file, "   %s->Draw(\"\"); }", spectre.Is1D() ? "hZEFA" : "hZEFA2");
}

int WriteAscii2DShort(bool report, const G_spectre& spectre, std::span<const std::int16_t> matrix,
                      const SpectrumRunHeader& header, const SpectrumAxes* axes) {
  return WriteAscii2D(report, spectre, matrix, header, axes);
}

int WriteAscii2DFloat(bool report, const G_spectre& spectre, std::span<const float> matrix,
                      const SpectrumRunHeader& header, const SpectrumAxes* axes) {
  return WriteAscii2D(report, spectre, matrix, header, axes);
}

// recordPosition is the caller's: 0 before the first row, then the same variable for each row,
// because a BERUN record may end inside a row.
int WriteBinaryRowFromFloat(G_spectre& spectre, std::span<const float> row, int& recordPosition) {
  std::vector<unsigned char> bytes(row.size() * static_cast<std::size_t>(spectre.WordSize()));
  for (std::size_t i = 0; i < row.size(); ++i) EncodeChannel(bytes.data(), i, spectre.WordKind(), row[i]);
  const bool open = spectre.IsBinary() && spectre.Handle() >= 0;
  const int written =
      open ? WriteRecords(spectre.Handle(), bytes.data(), bytes.size(), spectre.IsBERUN(), recordPosition) : -1;
  if (written < 0) {
    spectre.SetWriteFailed(std::strerror(errno));
    ShowSpectrumError("Writing error!", spectre.WriteError());
  }
  return written;
}

int CreateBinarySpectrum(G_spectre& spectre) { return spectre.OpenForReplacement(); }

int WriteMatrixSpectrum(const std::string& path, int kind, std::span<const double> matrix, int nx, int ny,
                        double low, double high, bool scale) {
  using H = SpectrumRunHeader;
  if (nx < 1 || ny < 1 || static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) != matrix.size()) return -1;
  G_spectre spectre(2, kind, kWordValues);
  spectre.SetFileName(path);
  SpectrumRunHeader header;
  FillRunHeader(header, spectre);
  header.SetInt(H::kNx, nx);
  header.SetInt(H::kNy, ny);
  // No axis record is passed on below, so these whole numbers are the ranges the file gets.
  header.SetInt(H::kXmin, ChannelToLong(low));
  header.SetInt(H::kYmin, ChannelToLong(low));
  header.SetInt(H::kXmax, ChannelToLong(high));
  header.SetInt(H::kYmax, ChannelToLong(high));

  double offset = 0, factor = 1;
  if (scale) {
    // 1e50 stands for "no positive value found". The steps below keep the divisor above 0: without
    // positive values the range becomes 0 to 1, and if the positive values are all 5, top becomes
    // 6.
    double top = 0, bottom = 1e50;
    for (double v : matrix) {
      top = std::max(top, v);
      if (v > 0) bottom = std::min(bottom, v);
    }
    if (bottom == 1e50) bottom = 0;
    if (top == 0) top = 1;
    if (top <= bottom) top = bottom + 1;
    // For values 10 and 20 the offset is 9.999 and the factor about 3276.4, so 10 maps to about
    // 3.3 and 20 to 32767.
    bottom *= 0.9999;
    factor = 32767 / (top - bottom);
    offset = bottom;
  }
  std::vector<std::int16_t> channels(matrix.size());
  // Without scale the offset 0 and factor 1 leave the values alone, and ChannelToShort holds 40000
  // at 32767.
  for (std::size_t i = 0; i < matrix.size(); ++i)
    channels[i] = matrix[i] > 0 ? ChannelToShort((matrix[i] - offset) * factor) : std::int16_t{0};
  return WriteAscii2DShort(false, spectre, channels, header, nullptr);
}

}  // namespace zefa
