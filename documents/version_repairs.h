#pragma once
// What documents of earlier versions hold differently, repaired when read;
// each value repaired is named in the reading notes.

#include <string>
#include <vector>

#include "documents/document_text.h"

namespace zefa {

class BLOCK;

// Version codes below which the reader repairs what older programs wrote.
inline constexpr int kOldDriftTypesBefore = 908010;
inline constexpr int kOldConvolutionBefore = 1100089;

// Matrices that follow from the block's settings are rebuilt from them (a
// cut document may hold a matrix but not the settings); then what older
// programs wrote differently in a block's part; a drift keeps its quadrupole
// field as loaded.
void RepairOldBlock(BLOCK* block, int versionCode, const DocumentText& text, std::vector<std::string>& notes);

// The convolution settings older programs wrote: the method 2 and the third
// coefficient and shift of their defaults then.
void RepairOldConvolution(int versionCode, const DocumentText& text, std::vector<std::string>& notes);

}  // namespace zefa
