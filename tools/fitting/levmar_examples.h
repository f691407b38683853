#pragma once
// The solver's self-test: sixteen classic nonlinear least-squares problems,
// each run with or without its analytic Jacobian and its box, with a report
// of the run written to a log.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fitting/levmar.h"

namespace zefa {

inline constexpr int kLevmarExampleCount = 16;
inline constexpr int kLevmarExampleMaxParameters = 5;

struct LevmarExample {
  const char* name;
  int m;
  int n;
  std::array<double, kLevmarExampleMaxParameters> start;
  std::array<double, kLevmarExampleMaxParameters> lb;
  std::array<double, kLevmarExampleMaxParameters> ub;
  const double* x;  // n measurements; null: zeros
  LevmarFunction func;
  LevmarJacobian jacf;  // null: the problem has no analytic Jacobian
};

// Problem 0..15; any other number gives problem 0.
const LevmarExample& GetLevmarExample(int problem);

// One run of a problem, reported to log; returns the solver's result.
int RunLevmarExample(std::FILE* log, int problem, int useJacobian, int useBox, int itmax, const double* opts);

// The four runs of a problem, without and with the Jacobian, each without and
// with the box, into "LevMar %d %d%d.log" (problem, Jacobian, box) in folder.
// Returns the logs written; a log that cannot be created ends the series.
std::vector<std::string> RunLevmarExampleSeries(int problem, int itmax, const double* opts, const std::string& folder);

}  // namespace zefa
