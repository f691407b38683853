#pragma once
// CSEV files ("*.csev"): the initial excited nuclei of the evaporation
// calculator, one a line: Z, N, CS (mb), dCS, shape of the excitation-energy
// distribution, ExLow and ExHigh (MeV), separated by blanks, tabs or commas;
// lines beginning with '!' are comments. The statistics the calculator keeps.

#include <istream>
#include <string>

namespace zefa {

struct InitialSetStatistics {
  int count = 0;
  double crossSectionSum = 0;  // mb
  int largestN = 0;
  int largestZ = 0;
  int smallestN = 200;
  int smallestZ = 200;
  double meanExcitation = 0;  // MeV, weighted by CS
  double meanN = 0;
  double meanZ = 0;
};

// A line counts when Z, N, CS, ExLow and ExHigh are numbers with Z > 0, N >= 0
// and CS >= 0; dCS and the shape may hold anything (the pick-up tool writes a
// tag such as "R0" there). Lines of more than 1000 characters are cut there.
InitialSetStatistics ReadInitialSetStatistics(std::istream& in);

// false when the file cannot be opened (statistics then at their start values).
bool ReadCsevFile(const std::string& path, InitialSetStatistics& statistics);

}  // namespace zefa
