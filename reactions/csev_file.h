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
  // The file, line and column of the first line, neither blank nor a
  // comment, that does not count; empty when there is none.
  std::string fault;
};

// One data line of a CSEV file.
struct CsevLine {
  int Z = 0, N = 0;
  double crossSection = 0;  // mb
  double error = 0;         // mb, not used
  int shape = 0;            // 0 Gaussian, 1 rectangle, 2 up-left, 3 up-right triangle
  double exLow = 0, exHigh = 0;  // MeV
};

// A line counts when Z, N, CS, dCS, ExLow and ExHigh are finite numbers with
// Z and N on the chart (1..200, 0..500), CS >= 0 and 0 <= ExLow <= ExHigh,
// and the shape is 0..3, written plainly or after "R" or "r" as the pick-up
// tool writes it ("R0"). Returns the fault's field name ("Z", "shape", ...),
// empty when the line counts and then fills `line`.
std::string ParseCsevLine(const std::string& text, CsevLine& line);

// Comment lines begin with '!'. Lines of more than 1000 characters are cut
// there. name: the file's name for the fault.
InitialSetStatistics ReadInitialSetStatistics(std::istream& in, const std::string& name);

// false when the file cannot be opened (statistics then at their start values).
bool ReadCsevFile(const std::string& path, InitialSetStatistics& statistics);

}  // namespace zefa
