#pragma once
// Measured spectra between spectrum files and plots: the spectrum-file
// readers fill what a plot loads (text files in one call, binary files row by
// row), and the two-dimensional exports of plots are written as text spectra.

#include "plot/spectrum_2d.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa {

class TMyPlot;

// The two-dimensional spectrum of the file the descriptor names. False when
// the header cannot be read, the spectrum has no cells or a row cannot be
// read (the readers report their own messages). The descriptor ends closed.
bool ReadSpectrum2D(G_spectre& spectre, Spectrum2DData& out);
// The channels of a one-dimensional spectrum, likewise.
bool ReadEventSpectrum(G_spectre& spectre, EventSpectrumData& out);

// The file's spectrum into the plot: mode 4 for a two-dimensional file, 5 for
// a one-dimensional one. False, and the plot unchanged, when it cannot be read.
bool LoadSpectrumFile(TMyPlot& plot, G_spectre& spectre);

// A plot export as a two-dimensional text spectrum of its kind (0 VOTH text,
// 4 plain text): a fresh run header with the channel counts and the limits,
// the axis record with the ranges; counts above 32767 are written as 32767,
// float cells (an export without counts) as they are when positive, under the
// float word kind.
// The text writer's result (777 when written); failures are reported.
int WriteSpectrumExport(const SpectrumExport& exported);

}  // namespace zefa
