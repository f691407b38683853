#pragma once
// The debug table of the distribution characteristics that the last
// transmission calculation left after each block: momentum and spatial
// widths, momentum and position windows, dispersions and dispersion widths.

#include <string>
#include <vector>

namespace zefa {

inline constexpr char kDebugInformationCaption[] = "Debug Information (for last calculation)";

// A row for the stripper and each enabled block after it, the label in the
// first column (cut where the values start).
std::vector<std::string> DebugInformationLines();

}  // namespace zefa
