#pragma once
// Writing spectrum files: the VOTH text header, the three-line header of plain
// text files, two-dimensional text files from 16-bit or float matrices, binary
// rows with the BERUN record structure, the pieces of ROOT histogram macros,
// and matrices of doubles scaled into 16-bit channels. What is written reads
// back through spectrum_reader.h.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "tools/spectra/spectrum_file.h"

namespace zefa {

// Six lines: name and sizes, date, " 1", dimension and word kind, axis titles, 44 '-'.
void WriteVOTHAsciiHeader(std::FILE* file, const G_spectre& spectre, const SpectrumRunHeader& header);
// Three lines that read as points of value 0: sizes, x range, y range (from
// the axis record when given, else from the run header). Returns 1.
int WritePlainAsciiHeader(std::FILE* file, const SpectrumRunHeader& header, const SpectrumAxes* axes);

// The lines of a ROOT histogram macro: the opening lines up to the histogram
// constructor, one line per bin with a value, the closing Draw line.
void WriteRootMacroHead(std::FILE* file, const G_spectre& spectre, const SpectrumRunHeader& header);
void WriteRootBinLine(std::FILE* file, const G_spectre& spectre, long bin, double value);
void WriteRootMacroEnd(std::FILE* file, const G_spectre& spectre);
// ROOT bin number of channel (x, y) of a 2D histogram of nx channels along x.
inline long RootBin2D(long x, long y, long nx) { return (x + 1) + (nx + 2) * (y + 1); }

// A 2D text file (kinds 0, 4, 5) from an nx x ny matrix, x fastest; sizes and
// ranges from the axis record when given, else from the run header.
// kSpectrumTextOk; -4 for another kind, -2 when the file cannot be opened;
// with report set the failures are also shown.
int WriteAscii2DShort(bool report, const G_spectre& spectre, std::span<const std::int16_t> matrix,
                      const SpectrumRunHeader& header, const SpectrumAxes* axes);
int WriteAscii2DFloat(bool report, const G_spectre& spectre, std::span<const float> matrix,
                      const SpectrumRunHeader& header, const SpectrumAxes* axes);

// One row through the descriptor's open handle in its word kind (integers
// truncated and saturated), BERUN files in records with zero filler. Bytes
// written, filler included; -1 on a short write, which is shown and keeps
// the old file when the descriptor is closed.
int WriteBinaryRowFromFloat(G_spectre& spectre, std::span<const float> row, int& recordPosition);

// Opens the descriptor's file for binary writing through
// G_spectre::OpenForReplacement: the file takes its new contents when the
// descriptor is closed. The handle then held, negative on failure.
int CreateBinarySpectrum(G_spectre& spectre);

// An nx x ny matrix of doubles as a 2D text spectrum of the kind (0, 4, 5),
// both axes from low to high. With scale the positive values are mapped
// linearly from 0.9999 times the smallest to 32767 at the largest; values not
// above 0 give 0. The result of WriteAscii2DShort, -1 for a matrix of the wrong size.
int WriteMatrixSpectrum(const std::string& path, int kind, std::span<const double> matrix, int nx, int ny,
                        double low, double high, bool scale);

}  // namespace zefa
