#pragma once
// Folders the tests read: the source tree (fixtures, golden files) and the program
// folder of the build tree (installation data). Compiled in one place, so that the
// test sources themselves do not depend on where the tree lies.

#include <string>

namespace zefa::testing {

// The source root, without a trailing slash.
const std::string& SourceDir();
// The program folder of the build tree (where the installation data is written).
const std::string& ProgramDir();
// The contents of the file at this path below the source root; empty when unreadable.
std::string ReadSourceFile(const std::string& relative);

}  // namespace zefa::testing
