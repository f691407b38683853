#pragma once
// Appending the block line of another document or configuration to the
// current line, after a block the user chose.

#include <string>

namespace zefa {

class BLOCK;

// Creates the blocks of the text's block structure behind `after`, in their
// order, and reads their parts; the sections are found by the codes the
// blocks had in the other file. The main part of the other file is not read.
// What the parts hold that was not read or was taken otherwise is told in one message.
// 1; -1 when the text names no blocks or is refused (nothing is created then).
int ReadAppendedBlocks(const std::string& text, BLOCK* after);

}  // namespace zefa
