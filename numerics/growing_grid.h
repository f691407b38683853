#pragma once
// An energy grid whose steps grow with the energy.

namespace zefa {

// Fills x[0..n-1] rising from lo (at least 0.001) to just under hi (times
// 0.999999; hi <= lo becomes lo + 1): x[j+1] = x[j] (1 + t / (x[j] + c)) with
// c = max(n - 1, top - lo)/16 and t found by bisection (at most 20 rounds, until the last
// point is within 0.0001 of the top). With shift the grid is built from 0.001
// and every point is then moved up by lo - 0.001.
void MakeGrowingGrid(double* x, int n, double hi, double lo, bool shift);

}  // namespace zefa
