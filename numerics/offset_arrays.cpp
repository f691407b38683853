/*
 * Builds arrays with arbitrary index bounds from malloc blocks. Two helpers shift the pointer on
 * allocation and shift it back on release, so a release must get the same lower bounds as the
 * allocation. Matrices and tensors put blocks of pointers over one contiguous element block, and
 * when a later block cannot be had the earlier ones are released. The elements are not
 * initialised.
 */
#include "numerics/offset_arrays.h"

#include <cstdlib>

#include "numerics/numerical_error.h"

namespace zefa {
namespace {

// One block of count + 1 elements, shifted so that index `low` is its second element.
template <typename T>
T* AllocateShifted(long low, long count, const char* failure) {
  auto* block = static_cast<T*>(std::malloc(static_cast<size_t>(count + 1) * sizeof(T)));
  if (block == nullptr) {
    NumericalError(failure);
    return nullptr;
  }
  // With low = 5 the result is block - 4, so that element 5 is block[1].
  return block + 1 - low;
}

template <typename T>
void ReleaseShifted(T* shifted, long low) {
  if (shifted != nullptr) std::free(shifted + low - 1);
}

template <typename T>
T** AllocateMatrix(long nrl, long nrh, long ncl, long nch) {
  const long rows = nrh - nrl + 1;
  const long columns = nch - ncl + 1;
  T** m = AllocateShifted<T*>(nrl, rows, "allocation failure 1 in matrix()");
  if (m == nullptr) return nullptr;
  T* elements = AllocateShifted<T>(ncl, rows * columns, "allocation failure 2 in matrix()");
  if (elements == nullptr) {
    ReleaseShifted(m, nrl);
    return nullptr;
  }
  // elements already carries the column shift, so rows differ only by multiples of columns. For 2
  // x 3 with lower bounds 1, m[2] is elements + 3 and m[2][1] is elements[4], right after m[1][3].
  for (long i = 0; i < rows; ++i) m[nrl + i] = elements + i * columns;
  return m;
}

template <typename T>
void ReleaseMatrix(T** m, long nrl, long ncl) {
  if (m == nullptr) return;
  // The element block is found through the first row pointer, so m[nrl] must still hold the value
  // set at allocation, and the row pointers have to go last.
  ReleaseShifted(m[nrl], ncl);
  ReleaseShifted(m, nrl);
}

}  // namespace

// An empty range with nh = nl - 1 still allocates the one spare element.
double* Vector(long nl, long nh) {
  return AllocateShifted<double>(nl, nh - nl + 1, "allocation failure in Vector()");
}
int32_t* iVector(long nl, long nh) {
  return AllocateShifted<int32_t>(nl, nh - nl + 1, "allocation failure in iVector()");
}
unsigned char* cVector(long nl, long nh) {
  return AllocateShifted<unsigned char>(nl, nh - nl + 1, "allocation failure in cVector()");
}
int32_t* lVector(long nl, long nh) {
  return AllocateShifted<int32_t>(nl, nh - nl + 1, "allocation failure in lVector()");
}
double* dVector(long nl, long nh) {
  return AllocateShifted<double>(nl, nh - nl + 1, "allocation failure in dVector()");
}
void free_Vector(double* v, long nl) { ReleaseShifted(v, nl); }
void free_iVector(int32_t* v, long nl) { ReleaseShifted(v, nl); }
void free_cVector(unsigned char* v, long nl) { ReleaseShifted(v, nl); }
void free_lVector(int32_t* v, long nl) { ReleaseShifted(v, nl); }
void free_dVector(double* v, long nl) { ReleaseShifted(v, nl); }

double** matrix(long nrl, long nrh, long ncl, long nch) {
  return AllocateMatrix<double>(nrl, nrh, ncl, nch);
}
double** dMatrix(long nrl, long nrh, long ncl, long nch) {
  return AllocateMatrix<double>(nrl, nrh, ncl, nch);
}
int32_t** iMatrix(long nrl, long nrh, long ncl, long nch) {
  return AllocateMatrix<int32_t>(nrl, nrh, ncl, nch);
}
void free_matrix(double** m, long nrl, long, long ncl, long) { ReleaseMatrix(m, nrl, ncl); }
void free_dMatrix(double** m, long nrl, long, long ncl, long) { ReleaseMatrix(m, nrl, ncl); }
void free_iMatrix(int32_t** m, long nrl, long, long ncl, long) { ReleaseMatrix(m, nrl, ncl); }

double** submatrix(double** a, long oldrl, long oldrh, long oldcl, long, long newrl, long newcl) {
  const long rows = oldrh - oldrl + 1;
  double** m = AllocateShifted<double*>(newrl, rows, "allocation failure in submatrix()");
  if (m == nullptr) return nullptr;
  // Makes m[newrl + i][newcl] the element a[oldrl + i][oldcl]. Only the row pointers are new, so
  // the view must not be used after a is released.
  for (long i = 0; i < rows; ++i) m[newrl + i] = a[oldrl + i] + oldcl - newcl;
  return m;
}
void free_submatrix(double** b, long nrl, long, long, long) { ReleaseShifted(b, nrl); }

double** convert_dmatrix(double* a, long nrl, long nrh, long ncl, long nch) {
  const long rows = nrh - nrl + 1;
  const long columns = nch - ncl + 1;
  double** m = AllocateShifted<double*>(nrl, rows, "allocation failure in convert_dmatrix()");
  if (m == nullptr) return nullptr;
  // a points straight at the first element, so the column shift is applied here; the block itself
  // stays with the caller and free_convert_dmatrix leaves it alone.
  for (long i = 0; i < rows; ++i) m[nrl + i] = a + i * columns - ncl;
  return m;
}
void free_convert_dmatrix(double** b, long nrl, long, long, long) { ReleaseShifted(b, nrl); }

double*** f3tensor(long nrl, long nrh, long ncl, long nch, long ndl, long ndh) {
  const long rows = nrh - nrl + 1;
  const long columns = nch - ncl + 1;
  const long depth = ndh - ndl + 1;
  double*** t = AllocateShifted<double**>(nrl, rows, "allocation failure 1 in f3tensor()");
  if (t == nullptr) return nullptr;
  double** columnPointers =
      AllocateShifted<double*>(ncl, rows * columns, "allocation failure 2 in f3tensor()");
  if (columnPointers == nullptr) {
    ReleaseShifted(t, nrl);
    return nullptr;
  }
  double* elements =
      AllocateShifted<double>(ndl, rows * columns * depth, "allocation failure 3 in f3tensor()");
  if (elements == nullptr) {
    ReleaseShifted(columnPointers, ncl);
    ReleaseShifted(t, nrl);
    return nullptr;
  }
  for (long i = 0; i < rows; ++i) {
    t[nrl + i] = columnPointers + i * columns;
    // Depth runs fastest, then column, then row: for 2 x 3 x 4 with zero lower bounds, t[1][2]
    // starts at (1 * 3 + 2) * 4 = 20 and t[1][2][3] is element 23, the last.
    for (long j = 0; j < columns; ++j) t[nrl + i][ncl + j] = elements + (i * columns + j) * depth;
  }
  return t;
}

void free_f3tensor(double*** t, long nrl, long, long ncl, long, long ndl, long) {
  if (t == nullptr) return;
  // Each block is reached through the one released after it, so the order runs from the elements
  // up to the row pointers.
  ReleaseShifted(t[nrl][ncl], ndl);
  ReleaseShifted(t[nrl], ncl);
  ReleaseShifted(t, nrl);
}

}  // namespace zefa
