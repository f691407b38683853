#pragma once
// Options of fragment production in the matter blocks after the target.

namespace zefa {

// A range of nuclei, first and last Z and N.
struct NucleusRange {
  // Raises a first Z below 1 to 1, a last Z below 2 to 1 and a first or last N below 1 to 0.
  NucleusRange(int firstZ, int firstN, int lastZ, int lastN);

  int firstZ;
  int lastZ;
  int firstN;
  int lastN;
};

struct SecondaryTargetOptions {
  int points = 16;          // "NPforST"
  int tertiary = 1;         // "tertiary": produced fragments react again
  int method = 0;           // "method": 0 curves, 1 Gaussian parameters, 2 phase-space set
  double threshold = 1e-5;  // "threshold", pps
  NucleusRange projectileRange{1, 0, 100, 200};  // "Pr_z0".."Pr_n1"
  NucleusRange daughterRange{1, 0, 100, 200};    // "Dr_z0".."Dr_n1"
};

inline SecondaryTargetOptions gSecondaryTargetOptions;

}  // namespace zefa
