#pragma once
// Vectors, matrices and three-index arrays on the C heap, indexed with the
// caller's own bounds: v[nl..nh], m[nrl..nrh][ncl..nch], t[..][..][..].
// Each block holds one element more than its range, and the returned pointer
// is shifted so that the first index of the range is the block's second
// element. An allocation failure is reported through NumericalError and the
// allocator returns null. Release routines use only the lower bounds.

#include <cstdint>

namespace zefa {

double* Vector(long nl, long nh);
int32_t* iVector(long nl, long nh);
unsigned char* cVector(long nl, long nh);
int32_t* lVector(long nl, long nh);
double* dVector(long nl, long nh);
void free_Vector(double* v, long nl);
void free_iVector(int32_t* v, long nl);
void free_cVector(unsigned char* v, long nl);
void free_lVector(int32_t* v, long nl);
void free_dVector(double* v, long nl);

// Row pointers over one contiguous block of rows x columns elements.
double** matrix(long nrl, long nrh, long ncl, long nch);
double** dMatrix(long nrl, long nrh, long ncl, long nch);
int32_t** iMatrix(long nrl, long nrh, long ncl, long nch);
void free_matrix(double** m, long nrl, long nrh, long ncl, long nch);
void free_dMatrix(double** m, long nrl, long nrh, long ncl, long nch);
void free_iMatrix(int32_t** m, long nrl, long nrh, long ncl, long nch);

// A view on rows oldrl..oldrh, columns from oldcl of a, indexed from newrl and
// newcl; it shares the elements of a.
double** submatrix(double** a, long oldrl, long oldrh, long oldcl, long oldch, long newrl,
                   long newcl);
void free_submatrix(double** b, long nrl, long nrh, long ncl, long nch);

// Row pointers over a contiguous row-by-row block a; [nrl][ncl] is a[0].
double** convert_dmatrix(double* a, long nrl, long nrh, long ncl, long nch);
void free_convert_dmatrix(double** b, long nrl, long nrh, long ncl, long nch);

double*** f3tensor(long nrl, long nrh, long ncl, long nch, long ndl, long ndh);
void free_f3tensor(double*** t, long nrl, long nrh, long ncl, long nch, long ndl, long ndh);

}  // namespace zefa
