#pragma once
// What a save killed before its rename leaves beside its target: a child
// process starts the save and ends without finishing or undoing it.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system/atomic_file_writer.h"

namespace zefa::testing {

// The path of the temporary file left; empty when none was.
inline std::string LeaveKilledSave(const std::string& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    AtomicFileWriter writer(target);
    writer.Write("killed");
    ::_exit(writer.Failed() ? 1 : 0);
  }
  ::waitpid(child, nullptr, 0);
  const std::filesystem::path path(target);
  const std::string prefix = "." + path.filename().string() + ".zefa-";
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    if (entry.path().filename().string().starts_with(prefix)) return entry.path().string();
  return {};
}

}  // namespace zefa::testing
