#pragma once
// The texts and blocks with which every report prints a solver call: its
// options, its information vector, why it stopped and the covariance.

#include <array>
#include <cstdio>

#include "tools/fitting/levmar.h"

namespace zefa {

extern const std::array<const char*, kLevmarOptionsSize> kLevmarOptionTexts;
extern const std::array<const char*, kLevmarInfoSize> kLevmarInfoTexts;
// By reason 1..7; entry 0 is a blank that is never printed.
extern const std::array<const char*, 8> kLevmarReasonTexts;

// "%d: %.3e\t%s\n" per option.
void WriteLevmarOptions(std::FILE* file, const double* opts);
// "%d: %.3e \t%s\n" for entries 0..4, "%d: %g \t\t%s\n" for 5..9.
void WriteLevmarInfo(std::FILE* file, const double* info);
// The reason's text through format (one %s) when info's reason lies in (0, 7].
void WriteLevmarTermination(std::FILE* file, const double* info, const char* format);
// m rows of "%+e " values.
void WriteLevmarCovariance(std::FILE* file, const double* covar, int m);

}  // namespace zefa
