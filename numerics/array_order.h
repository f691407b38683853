#pragma once
// Order of arrays of doubles: reversal, direction and sorting.

namespace zefa {

// Reverses count doubles in place.
void ReverseArray(int count, double* values);

// +1 when the values never fall (also when they are all equal), -1 when they
// never rise, 0 when mixed.
int ArrayDirection(const double* values, int count);

// Selection sort into rising order (the first of equal smallest values is
// taken); index, when given, receives at k the position before sorting of the
// k-th smallest value.
void SortAscending(int count, double* values, int* index);

// SortAscending, then index[position before sorting] = rank in the sorted order.
void SortAscendingRank(int count, double* values, int* index);

}  // namespace zefa
