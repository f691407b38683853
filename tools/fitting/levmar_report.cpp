/*
 * Prints the parts of a solver report from text tables indexed by the solver's own numbering. The
 * writers only format what they are given, so options, info vector and covariance must have their
 * full length.
 */
#include "tools/fitting/levmar_report.h"

namespace zefa {

const std::array<const char*, kLevmarOptionsSize> kLevmarOptionTexts = {
    "mu", "epsilon1  ||J^T e||_inf", "epsilon2  ||Dp||_2", "epsilon3  ||e||_2", "delta      aprrox.step"};

// The order must follow LevmarInfo, because the entry's index selects its text.
const std::array<const char*, kLevmarInfoSize> kLevmarInfoTexts = {
    "||e||_2 at initial p",
    "||e||_2",
    "||J^T e||_inf",
    "||Dp||_2",
    "mu/max[J^T J]_ii",
    "# iterations",
    "reason for terminating",
    "# function evaluations",
    "# Jacobian evaluations",
    "# linear systems solved, i.e. # attempts for reducing error"};

// Indexed directly by LevmarReason, hence the blank at 0.
const std::array<const char*, 8> kLevmarReasonTexts = {
    " ",
    "1 - stopped by small gradient J^T e",
    "2 - stopped by small Dp",
    "3 - stopped by itmax",
    "4 - singular matrix. Restart from current p with increased mu",
    "5 - no further error reduction is possible. Restart with increased mu",
    "6 - stopped by small ||e||_2",
    "7 - stopped by invalid (i.e. NaN or Inf) \"func\" values. This is a user error"};

void WriteLevmarOptions(std::FILE* file, const double* opts) {
  for (int i = 0; i < kLevmarOptionsSize; ++i) std::fprintf(file, "%d: %.3e\t%s\n", i, opts[i], kLevmarOptionTexts[i]);
}

void WriteLevmarInfo(std::FILE* file, const double* info) {
  // The first five entries are magnitudes and get exponents; the rest are whole numbers held as
  // doubles, which %g prints without decimals.
  for (int i = 0; i < kLevmarInfoSize; ++i)
    std::fprintf(file, i < kInfoIterations ? "%d: %.3e \t%s\n" : "%d: %g \t\t%s\n", i, info[i], kLevmarInfoTexts[i]);
}

void WriteLevmarTermination(std::FILE* file, const double* info, const char* format) {
  const double reason = info[kInfoReason];
  // Keeps the table index in range; a reason of 0, from a solver that never started, prints
  // nothing.
  if (reason > 0 && reason <= static_cast<double>(kStopInvalidValues))
    std::fprintf(file, format, kLevmarReasonTexts[static_cast<int>(reason)]);
}

void WriteLevmarCovariance(std::FILE* file, const double* covar, int m) {
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) std::fprintf(file, "%+e ", covar[i * m + j]);
    std::fprintf(file, "\n");
  }
}

}  // namespace zefa
