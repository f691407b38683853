/*
 * Allocates and releases plain arrays with new[] and delete[]; the caller owns each block and must
 * pass it to the matching release routine.
 */
#include "numerics/work_arrays.h"

namespace zefa {

// The bounds (1, 3) give four elements, so index 3 is valid and index 0 stays spare.
double* NewVector1(int nl, int nh) { return new double[nl + nh]; }
void DeleteVector1(double* v, int, int) { delete[] v; }
int* NewIntVector1(int nl, int nh) { return new int[nl + nh]; }
void DeleteIntVector1(int* v, int, int) { delete[] v; }

double** NewMatrix0(int rows, int columns) {
  auto** m = new double*[rows];
  for (int i = 0; i < rows; ++i) m[i] = new double[columns];
  return m;
}

// Rows go first, since their pointers live in the outer array; rows must equal the allocated
// count.
void DeleteMatrix0(double** m, int rows, int) {
  for (int i = 0; i < rows; ++i) delete[] m[i];
  delete[] m;
}

double** NewMatrix1(int nrl, int nrh, int ncl, int nch) { return NewMatrix0(nrl + nrh, ncl + nch); }
void DeleteMatrix1(double** m, int nrl, int nrh, int, int) { DeleteMatrix0(m, nrl + nrh, 0); }

double* NewVector0(int n) { return new double[n]; }
void DeleteVector0(double* v) { delete[] v; }
int* NewIntVector0(int n) { return new int[n]; }
void DeleteIntVector0(int* v) { delete[] v; }

}  // namespace zefa
