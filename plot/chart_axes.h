#pragma once
// Coordinates of a nucleus on the chart of nuclides (Z, A, N, N - Z,
// N - 2Z) used as plot and table axes: conversions, value lists with a
// parity filter, and the range of the second axis over which nuclei exist.


namespace zefa {

enum ChartAxisKind {
  kAxisZ = 0,
  kAxisA = 1,
  kAxisN = 2,
  kAxisNminusZ = 3,
  kAxisNminus2Z = 4,
  kAxisKindCount = 5,
  // Composite kinds fixing both axes: 5, 6 (Z, N), 7 (A, Z), 8 (N, Z).
};

// Axis titles and short symbols of the plot texts, by axis kind 0..4 or plot type 0..8.
inline constexpr const char* gChartAxisTitles[9] = {
    "Protons (Z)", "Mass number (A)",  "Neutrons (N)",     "Isospin (N-Z)",   "Line (N-2Z)",
    "<N> / Z",     "sum(CS); Z=const", "sum(CS); A=const", "sum(CS); N=const"};
inline constexpr const char* gChartAxisSymbols[9] = {"Z",     "A",         "N",         "N-Z",      "N-2Z",
                                                     "<N>/Z", "sum Z=cst", "sum A=cst", "sum N=cst"};

struct AxisRange {
  int first = 0;
  int last = 0;  // inclusive
  int unused = 0;
  int parity = 0;  // 0 every value, 1 odd, 2 even, else none
};

struct ChartAxes {
  int firstKind = 0;
  int secondKind = 0;
  int lowerBound = 0;
  int upperBound = 0;
};

// Replaces a composite first kind by its pair; other kinds are left alone.
void NormalizeChartAxes(int& firstKind, int& secondKind);
// Z x 1000 + N of the nucleus at (a, b), or -777.
int NucleusCodeFromAxes(int firstKind, int secondKind, int a, int b);
// With both: out1, out2 the coordinates of the two kinds; else out1 that of
// the second kind. A kind outside 0..4 writes nothing.
void AxisValuesOfNucleus(int Z, int N, int firstKind, int secondKind, bool both, int& out1, int& out2);
int AxisValueCount(const AxisRange& range);
// Every passing value repeat times in a row; returns the number written.
int ListAxisValues(const AxisRange& range, int* out, int repeat);
// The whole list of passing values repeat times; returns the number written.
int ListAxisValuesRepeated(const AxisRange& range, int* out, int repeat);
// For first-axis value v, the second-axis values whose nucleus has a state
// above 0 by test 0 (nuclide state), 1 (ProducibleInChart), 2 (known
// nucleus) or 3 (IsFissionFragmentKnown); unbound nuclei (state 15) only when includeUnbound. Upper bound
// one past the last; -298 and -299 when nothing is found.
void FindChartAxisRange(ChartAxes& axes, int v, int test, bool includeUnbound);

}  // namespace zefa
