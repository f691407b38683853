#pragma once
// Files no reader of a user's file may take: a named pipe without a writer,
// /dev/zero, a folder and a file one byte above the reader's limit. A reader
// runs in a child process, so one that hangs fails its test instead of hanging it.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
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

// True when `refuses` returns true (the reader reported the file as refused)
// within a second in a child process; a child still running then is killed.
inline bool RefusesPromptly(const std::function<bool()>& refuses) {
  const pid_t child = fork();
  if (child == 0) _exit(refuses() ? 0 : 1);
  if (child < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FileReader {
  std::string name;
  std::size_t limit;
  std::function<bool(const std::string&)> refuses;  // true when the reader refused the file with an error
};

// "reader: path" for each of the four files a reader did not refuse within a second.
inline std::vector<std::string> FilesNotRefusedPromptly(const std::vector<FileReader>& readers) {
  RefusedFiles files;
  std::vector<std::string> failures;
  for (const FileReader& reader : readers)
    for (const std::string& path : files.Paths(reader.limit))
      if (!RefusesPromptly([&] { return reader.refuses(path); })) failures.push_back(reader.name + ": " + path);
  return failures;
}

}  // namespace zefa::testing
