#pragma once
// The branching-ratio table: the share of the first decay of every nucleus
// whose chart state names two decays (gDecayPairs), and the report of the
// branches, half-lives and abundances of the isotopes of one element.

#include <string>
#include <vector>

namespace zefa {

class Celement;

// The first decay's share (0..1) of the nucleus: the table's value clamped,
// 0.5 without one.
double FirstBranchShare(const Celement& nucleus);
// Stores the first decay's share (percent / 100) for the nucleus and writes
// the whole table to its file; false when there is no table or the file
// cannot be written.
bool SaveFirstBranch(const Celement& nucleus, double percent);
// The lines of the branching report of element Z.
std::vector<std::string> BranchingReport(int Z);

}  // namespace zefa
