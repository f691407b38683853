#pragma once
// Folders the tests read: the source tree (fixtures, golden files) and the program
// folder of the build tree (installation data); and the one folder they write into.
// Compiled in one place, so that the test sources themselves do not depend on where
// the tree lies.

#include <filesystem>
#include <string>

namespace zefa::testing {

// The source root, without a trailing slash.
const std::string& SourceDir();
// The program folder of the build tree (where the installation data is written).
const std::string& ProgramDir();
// The contents of the file at this path below the source root; empty when unreadable.
std::string ReadSourceFile(const std::string& relative);

// This test process's own folder for scratch files: a fresh folder under the system's
// temporary folder (TMPDIR), made at first use and removed with everything in it when
// the process ends. ZEFA_KEEP_RENDERINGS=1 keeps its renderings and prints where they are.
const std::filesystem::path& RunFolder();
// The folder below RunFolder() that renderings of windows and plots are saved in.
const std::filesystem::path& RenderingsFolder();

}  // namespace zefa::testing
