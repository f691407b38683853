#pragma once
// The invariant of the calculated results: every entry the registry keeps is
// the one a fresh calculation of the same nuclei gives now. FreshResults runs
// the previous area again with the registry put aside and the charge-state
// cache emptied, as a program started on the same settings would, and puts
// the registry back as it was.

#include <map>
#include <string>
#include <vector>

namespace zefa {
class TMainWindow;
}

namespace zefa::testing_support {

// The registry's entries by nucleus, charge states and mechanism, with their
// result slots.
using ResultsByEntry = std::map<std::string, std::vector<double>>;
ResultsByEntry RegisteredResults();

// The previous area (gPreviousAreaLower .. gPreviousAreaUpper) calculated
// from an empty registry; the registry is then as before.
ResultsByEntry FreshResults(TMainWindow& window);

// The kept entries that are not what a fresh calculation gives, one line each
// with the first differing slot; a fresh calculation that lacks a kept entry
// differs too. Empty when the registry keeps only fresh figures.
std::string StaleEntries(const ResultsByEntry& kept, const ResultsByEntry& fresh);
// The same for the registry now.
std::string StaleEntries(TMainWindow& window);

}  // namespace zefa::testing_support
