/*
 * Converts between a pair of chart coordinates and the Z and N of a nucleus, lists the values of
 * an axis, and scans the second axis for nuclei that exist. NucleusCodeFromAxes resolves composite
 * kinds, sorts the pair, solves for Z and N and checks their limits. FindChartAxisRange calls it
 * for the values it probes and lets the state of the resulting nucleus decide whether a value
 * counts. The functions share no changing state; the caller supplies the list buffers, which need
 * room for AxisValueCount times repeat entries.
 */
#include "plot/chart_axes.h"

#include <algorithm>
#include <utility>

#include "deexcitation/half_life_methods.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "reactions/producible_in_chart.h"

namespace zefa {
namespace {

constexpr int kMaxZ = 200;
constexpr int kMaxN = 500;
constexpr int kUnboundState = 15;

// Values of each axis kind probed for nuclei.
constexpr int kProbeFirst[kAxisKindCount] = {1, 1, 1, -199, -399};
// These ends are exclusive, since the probe loop stops before them: Z is tried from 1 to 199.
constexpr int kProbeLast[kAxisKindCount] = {200, 700, 500, 499, 498};

bool Passes(int value, int parity) {
  switch (parity) {
    case 0: return true;
    // Comparing with 0 rather than 1 matters for negative values such as N - Z, because -3 % 2 is
    // -1 in C++.
    case 1: return value % 2 != 0;
    case 2: return value % 2 == 0;
    default: return false;
  }
}

int AxisCoordinate(int Z, int N, int kind) {
  switch (kind) {
    case kAxisZ: return Z;
    case kAxisA: return Z + N;
    case kAxisN: return N;
    case kAxisNminusZ: return N - Z;
    default: return N - 2 * Z;
  }
}

// Z and N from a normalized pair p < q; false when no nucleus fits.
bool SolveAxes(int p, int q, int a, int b, int& Z, int& N) {
  if (p == kAxisZ) {
    Z = a;
    if (q == kAxisA) N = b - Z;
    else if (q == kAxisN) N = b;
    else if (q == kAxisNminusZ) N = Z + b;
    else N = 2 * Z + b;
    return true;
  }
  if (p == kAxisA) {
    if (q == kAxisN) {
      N = b;
    } else if (q == kAxisNminusZ) {
      // A + (N - Z) is 2N, so an odd sum fits no nucleus. A = 238 and N - Z = 54 give N = 146 and
      // Z = 92.
      if ((a + b) % 2 != 0) return false;
      N = (a + b) / 2;
    } else {
      // A - (N - 2Z) is 3Z: 238 - (-38) = 276 gives Z = 92.
      if ((a - b) % 3 != 0) return false;
      Z = (a - b) / 3;
      N = a - Z;
      return true;
    }
    Z = a - N;
    return true;
  }
  if (p == kAxisN) {
    N = a;
    if (q == kAxisNminusZ) {
      Z = N - b;
      return true;
    }
    // N - (N - 2Z) is 2Z, so the difference must be even.
    if ((N - b) % 2 != 0) return false;
    Z = (N - b) / 2;
    return true;
  }
  // The remaining pair is N - Z and N - 2Z, whose difference is Z: 54 - (-38) = 92, and N = 108 +
  // 38 = 146.
  Z = a - b;
  N = 2 * a - b;
  return true;
}

// The state FindChartAxisRange tests: 0 nuclide state, 1 producible, 2 known, 3 fission fragment.
int ProbeState(const Celement& probe, int test) {
  switch (test) {
    case 1: return ProducibleInChart(probe);
    case 2: return IsKnownNucleus(probe);
    case 3: return IsFissionFragmentKnown(probe);
    default: return GetNuclideState(probe);
  }
}

}  // namespace

// A composite first kind overwrites both references, so whatever secondKind held is lost.
void NormalizeChartAxes(int& firstKind, int& secondKind) {
  switch (firstKind) {
    case 5:
    case 6: firstKind = kAxisZ, secondKind = kAxisN; break;
    case 7: firstKind = kAxisA, secondKind = kAxisZ; break;
    case 8: firstKind = kAxisN, secondKind = kAxisZ; break;
    default: break;
  }
}

int NucleusCodeFromAxes(int firstKind, int secondKind, int a, int b) {
  if (firstKind == secondKind) return kAbsent;
  int p = firstKind, q = secondKind;
  NormalizeChartAxes(p, q);
  // SolveAxes handles pairs in ascending order, so the values must be swapped together with their
  // kinds.
  if (q < p) {
    std::swap(p, q);
    std::swap(a, b);
  }
  if (p < 0 || q >= kAxisKindCount || p == q) return kAbsent;
  int Z = 0, N = 0;
  if (!SolveAxes(p, q, a, b, Z, N)) return kAbsent;
  if (Z <= 0 || N < 0 || Z > kMaxZ || N > kMaxN) return kAbsent;
  // N stays at or below 500, so it cannot spill into the thousands that hold Z: Z = 92, N = 146
  // gives 92146.
  return Z * 1000 + N;
}

void AxisValuesOfNucleus(int Z, int N, int firstKind, int secondKind, bool both, int& out1, int& out2) {
  auto valid = [](int kind) { return kind >= 0 && kind < kAxisKindCount; };
  if (!both) {
    if (valid(secondKind)) out1 = AxisCoordinate(Z, N, secondKind);
    return;
  }
  if (valid(firstKind)) out1 = AxisCoordinate(Z, N, firstKind);
  if (valid(secondKind)) out2 = AxisCoordinate(Z, N, secondKind);
}

int AxisValueCount(const AxisRange& range) {
  int count = 0;
  for (int v = range.first; v <= range.last; ++v) count += Passes(v, range.parity);
  return count;
}

// Values 2 and 4 with repeat 3 give 2 2 2 4 4 4, while ListAxisValuesRepeated gives 2 4 2 4 2 4.
// Used side by side on two ranges, each repeated by the other's count, the two lists cover all
// pairs.
int ListAxisValues(const AxisRange& range, int* out, int repeat) {
  int written = 0;
  for (int v = range.first; v <= range.last; ++v)
    if (Passes(v, range.parity))
      for (int r = 0; r < repeat; ++r) out[written++] = v;
  return written;
}

int ListAxisValuesRepeated(const AxisRange& range, int* out, int repeat) {
  int written = 0;
  for (int r = 0; r < repeat; ++r)
    for (int v = range.first; v <= range.last; ++v)
      if (Passes(v, range.parity)) out[written++] = v;
  return written;
}

void FindChartAxisRange(ChartAxes& axes, int v, int test, bool includeUnbound) {
  int first = axes.firstKind, second = axes.secondKind;
  NormalizeChartAxes(first, second);
  int lo = 300, hi = -300;
  if (second >= 0 && second < kAxisKindCount) {
    for (int i = kProbeFirst[second]; i < kProbeLast[second]; ++i) {
      const int code = NucleusCodeFromAxes(first, second, v, i);
      if (code == kAbsent) continue;
      Celement probe;
      probe.SetFromZNCode(code);
      const int state = ProbeState(probe, test);
      if (state <= 0 || (!includeUnbound && state == kUnboundState)) continue;
      lo = std::min(lo, i);
      // The probe values ascend, so the latest hit is the largest.
      hi = i;
    }
  }
  if (hi == -300) {
    // The lower bound lies above the upper one, so a loop from lower to upper does not run.
    axes.lowerBound = -298;
    axes.upperBound = -299;
    return;
  }
  axes.lowerBound = lo;
  axes.upperBound = hi + 1;
}

}  // namespace zefa
