#pragma once
// Files no reader of a user's file may take: a named pipe without a writer,
// /dev/zero, a folder and a file one byte above the reader's limit. A reader
// runs in a child process, so one that hangs fails its test instead of hanging it.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace zefa::testing {

class RefusedFiles {
 public:
  RefusedFiles() {
    if (mkfifo((folder_ / "pipe").c_str(), 0600) != 0) throw std::runtime_error("cannot make a pipe");
    std::filesystem::create_directory(folder_ / "folder");
  }

  // The four paths for a reader whose limit is `limit` bytes; the file above
  // the limit is sparse, so a large limit costs no disk.
  std::vector<std::string> Paths(std::size_t limit) const {
    const std::string over = folder_.Write("over-" + std::to_string(limit), "");
    std::filesystem::resize_file(over, limit + 1);
    return {folder_ / "pipe", "/dev/zero", folder_ / "folder", over};
  }

 private:
  TempFolder folder_;
};

// A reader that has not ended after this long hangs: the limit catches a hang,
// never a slow machine.
inline constexpr unsigned kHangSeconds = 60;

// True when `refuses` returns true (the reader reported the file as refused) in a
// child process; a child that hangs is ended by its alarm after kHangSeconds.
inline bool RefusesPromptly(const std::function<bool()>& refuses) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(kHangSeconds);
    _exit(refuses() ? 0 : 1);
  }
  if (child < 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FileReader {
  std::string name;
  std::size_t limit;
  std::function<bool(const std::string&)> refuses;  // true when the reader refused the file with an error
};

// "reader: path" for each of the four files a reader did not refuse, or hung on.
inline std::vector<std::string> FilesNotRefusedPromptly(const std::vector<FileReader>& readers) {
  RefusedFiles files;
  std::vector<std::string> failures;
  for (const FileReader& reader : readers)
    for (const std::string& path : files.Paths(reader.limit))
      if (!RefusesPromptly([&] { return reader.refuses(path); })) failures.push_back(reader.name + ": " + path);
  return failures;
}

}  // namespace zefa::testing
