#pragma once
// Files of the peak-search window: the format kind that a spectrum file's name
// gives, the names of the model spectrum and of the peak list derived from
// the input's name, and the search window fitted into a spectrum's axes.

#include <string>
#include <string_view>

namespace zefa {

// The position in the filter list of the dimension (kSpectrumFilter1D,
// kSpectrumFilter2D) of the first pattern that the file's name matches,
// letter case ignored: the format kind; -1 when none matches.
int SpectrumKindOfFile(std::string_view path, int dimension);

// The model spectrum's file for an input: the stem followed by "b." and the
// extension; for BERUN files (1D kind 4, 2D kind 3) the stem with the
// character after its last 'R' advanced by one ('9' becomes '0') followed by
// ".1D" or ".2D"; the input itself for a 1D VOTH binary file (kind 3) and for
// a name without extension.
std::string BiOutputFileName(const std::string& input, int dimension, int kind);
// The peak list's file: the input with its extension replaced by "bir" (".bir" added without one).
std::string BiResultFileName(const std::string& input);

// Brings the window low..high inside the axis range: each side is limited to
// it, and a side that passes the other goes back to the axis limit.
void FitBiWindow(double& low, double& high, double axisLow, double axisHigh);

}  // namespace zefa
