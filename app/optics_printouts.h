#pragma once
// The two optics printouts of the line: the first-order matrices of each
// optical block (own and cumulative, in cm and mrad) with the beam size
// there, and the table of the quadrupole and dipole settings. Both list the
// enabled optical blocks after the stripper and change nothing.

#include <string>
#include <vector>

namespace zefa {

inline constexpr char kFirstOrderMatrixCaption[] = "First order matrix elements";
inline constexpr char kOpticsSettingsCaption[] = "Quads & Dipoles settings";
// Characters of a settings table line.
inline constexpr int kOpticsSettingsWidth = 177;

// Per block (fit blocks left out): its place and kind, a line of its
// settings, then five rows x, a, y, b, l of its own and cumulative matrices
// and the beam sigma; a drift of length 0 (slits) only gets its first line.
std::vector<std::string> FirstOrderMatrixLines(const std::string& documentFile);

// A row of 23 fixed columns per block, then the notes on the columns.
std::vector<std::string> OpticsSettingsLines(const std::string& documentFile);

}  // namespace zefa
