#pragma once
// The Monte Carlo input files the user chose (the isotope list, the input
// rays), kept in the path table relative to the files folder where they lie in it.

#include <string>

#include "foundation/paths.h"
#include "settings/program_paths.h"

namespace zefa {

// The entry made absolute against the files folder; empty when none is chosen.
inline std::string MonteCarloFilePath(const std::string& entry) {
  std::string path = entry;
  if (!path.empty()) MakeAbsolutePath(path, gFilesFolder);
  return path;
}

}  // namespace zefa
