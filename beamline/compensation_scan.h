#pragma once
// The compensating dipole's scan of its platform inclination: eight elements
// of the cumulative matrix at the block to match ((x|x), (x|a), (x|d), (a|d),
// (y|y), (y|b), (y|d), (b|d)) over the inclination range in 101 points, and
// the absolute minimum of each, refined between the grid points.
//
// Units: angles degrees; matrix elements as the line keeps them (mm, mrad, %).

#include <array>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class BLOCK_D6;
class BLOCK_Optic;

struct CompensationElement {
  int row, column;
  const char* name;
};
inline constexpr int kCompensationElementCount = 8;
inline constexpr std::array<CompensationElement, kCompensationElementCount> kCompensationElements = {{
    {0, 0, "X/X"}, {0, 1, "X/T"}, {0, 5, "X/D"}, {1, 5, "T/D"},
    {2, 2, "Y/Y"}, {2, 3, "Y/P"}, {2, 5, "Y/D"}, {3, 5, "P/D"},
}};
inline constexpr int kCompensationIntervals = 100;

struct CompensationMinimum {
  double angle = 0;
  double value = 0;
};

// The smallest |value| of the curve: at an end or at an exact zero the grid
// point; where the curve changes sign around it, the zero of the parabola
// through the three points around it; else the vertex of that parabola.
CompensationMinimum RefineAbsoluteMinimum(distribution& curve);

struct CompensationScan {
  std::vector<distribution> curves;  // by element
  std::array<CompensationMinimum, kCompensationElementCount> minima{};
  std::array<double, 4> lowest{}, highest{};  // by plot: elements j and j + 4
};

// Scans the inclination over the dipole's range with the block's matrix
// recomputed (first order) and the optics of the line recalculated at each
// point; the inclination and the matrices are as before afterwards.
CompensationScan ScanCompensatingDipole(BLOCK_D6& dipole, BLOCK_Optic& match);

}  // namespace zefa
