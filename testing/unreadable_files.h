#pragma once
// Files in force that stop being readable while the program runs: the ways a
// file is damaged, and the messages that name such a file.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/followed_table_files.h"
#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

struct FileDamage {
  const char* name;
  std::function<void(const std::string&)> make;
};

// Deleted, emptied, made a folder, made a fifo. A deleted file, a folder and a
// fifo all leave no regular file, the same mark: a test that damages one file
// in turn, without mending it between, puts a regular file between the last two.
inline std::vector<FileDamage> FileDamages() {
  return {
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
      {"emptied", [](const std::string& path) { WriteBytes(path, ""); }},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
      {"a fifo",
       [](const std::string& path) {
         std::filesystem::remove_all(path);
         if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a fifo at " + path);
       }},
  };
}

// The messages of the channel that name the file as one that cannot be read.
inline int MessagesNaming(const RecordingUserChannel& channel, const std::string& path) {
  int count = 0;
  for (const auto& message : channel.Messages())
    if (message.caption == kUnreadableTablesCaption && message.text.find(path) != std::string::npos) ++count;
  return count;
}

}  // namespace zefa::testing
