/*
 * Keeps one log handle per thread, opened on demand and still owned here, so callers must not
 * close it; after a failed open the next call tries again.
 */
#include "numerics/distribution_debug_log.h"

#include <filesystem>

#include "settings/debug_output.h"
#include "settings/program_paths.h"

namespace zefa {

std::FILE* DistributionDebugLog() {
  thread_local std::FILE* log = nullptr;
  if (gDebugOutput == 0) {
    if (log != nullptr) std::fclose(log);
    log = nullptr;
    return nullptr;
  }
  if (log == nullptr) {
    const std::filesystem::path file =
        std::filesystem::path(gPaths[kWorkDirectoryPath]) / "distrib.txt";
    log = std::fopen(file.c_str(), "wt+");
  }
  return log;
}

}  // namespace zefa
