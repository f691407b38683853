#include "testing/test_paths.h"

#include <fstream>
#include <iterator>

namespace zefa::testing {

const std::string& SourceDir() {
  static const std::string dir = ZEFA_SOURCE_DIR;
  return dir;
}

const std::string& ProgramDir() {
  static const std::string dir = ZEFA_PROGRAM_DIR;
  return dir;
}

std::string ReadSourceFile(const std::string& relative) {
  std::ifstream file(SourceDir() + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace zefa::testing
