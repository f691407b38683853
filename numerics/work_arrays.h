#pragma once
// Temporary storage of the linear-algebra and integrator routines (operator
// new; contents not set). One-based forms are called with (1, n) for indices
// 1..n and with (0, n) for indices 0..n-1: they hold nl + nh elements from
// index 0. Matrices are arrays of row pointers, each row a separate block.
// Release routines use only the bounds that give the row count.

namespace zefa {

double* NewVector1(int nl, int nh);
void DeleteVector1(double* v, int nl, int nh);
int* NewIntVector1(int nl, int nh);
void DeleteIntVector1(int* v, int nl, int nh);
double** NewMatrix1(int nrl, int nrh, int ncl, int nch);
void DeleteMatrix1(double** m, int nrl, int nrh, int ncl, int nch);

double* NewVector0(int n);
void DeleteVector0(double* v);
int* NewIntVector0(int n);
void DeleteIntVector0(int* v);
double** NewMatrix0(int rows, int columns);
void DeleteMatrix0(double** m, int rows, int columns);

}  // namespace zefa
