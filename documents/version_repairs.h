#pragma once
// What documents of earlier versions hold differently, repaired when read.

namespace zefa {

class BLOCK;

// Version codes below which the reader repairs what older programs wrote.
inline constexpr int kOldDriftTypesBefore = 908010;
inline constexpr int kOldConvolutionBefore = 1100089;

// Matrices that follow from the block's settings are rebuilt from them (a
// cut document may hold a matrix but not the settings); then what older
// programs wrote differently in a block's part; a drift keeps its quadrupole
// field as loaded.
void RepairOldBlock(BLOCK* block, int versionCode);

// The convolution settings older programs wrote: the method 2 and the third
// coefficient and shift of their defaults then.
void RepairOldConvolution(int versionCode);

}  // namespace zefa
