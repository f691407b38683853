#pragma once
// Peak lists of peak and identification-spot plots: reading the peak file a
// peak search or a plot wrote, and the spot under the data cursor.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_content.h"

namespace zefa {

class TMyPlot;

// The first `count` peaks of a peak file (a heading line, then per peak:
// label, shown value, amplitude, x mean, y mean, x sigma, y sigma, member
// count, name, good flag 1; blank lines only at the end; lines end in CR LF,
// LF or CR). Empty, with `fault` naming the file, and the line and field, when
// the file cannot be read, a line is not text (a binary file) or a line is not
// a peak: ten fields, finite numbers, a value not below 0 or -777 (no rate),
// sigmas not below 0, a whole member count, a flag 0 or 1. What
// TMyPlot::WritePeakFile writes reads back unchanged.
std::vector<PlotPeak> ReadPeakFile(const std::string& path, int count, std::string* fault = nullptr);

// A name or label the peak file can hold: no comma and no line break, its
// separators, and no other control character.
bool IsPeakFileText(std::string_view text);

// The plot becomes a peak plot of the file's peaks with the file as its peak
// file, colours on. A refused file is reported to the user and changes nothing.
void LoadPeakList(TMyPlot& plot, int count, const std::string& path);

// The first good peak shown at zMin or above whose rectangle of `rings`
// sigmas around its centre holds (x, y); -1 when there is none.
int PeakUnderCursor(std::span<const PlotPeak> peaks, double x, double y, int rings, double zMin);

}  // namespace zefa
