#pragma once
// CSEV files ("*.csev"): the initial excited nuclei of the evaporation
// calculator, one a line: Z, N, CS (mb), dCS, shape of the excitation-energy
// distribution, ExLow and ExHigh (MeV), separated by blanks, tabs or commas;
// lines beginning with '!' are comments. The statistics the calculator keeps.

#include <istream>
#include <string>

#include "deexcitation/csev_line.h"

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
  // The file, line and column of the first line, neither blank nor a
  // comment, that does not count; empty when there is none.
  std::string fault;
};

// Comment lines begin with '!'. Lines of more than 1000 characters are cut
// there. name: the file's name for the fault.
InitialSetStatistics ReadInitialSetStatistics(std::istream& in, const std::string& name);

// false when the file cannot be opened (statistics then at their start values).
bool ReadCsevFile(const std::string& path, InitialSetStatistics& statistics);

}  // namespace zefa
