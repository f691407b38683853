#pragma once
// Opening a user's file for reading: only a regular file within a size limit,
// without ever waiting on a pipe or a device.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace zefa {

// A descriptor for blocking reads of the regular file at `path` of at most
// `limit` bytes; -1 when refused (missing, a folder, a pipe or device, larger
// than the limit, no permission), and then `why`, when given, says which.
int OpenRegularFile(const std::string& path, std::size_t limit, std::string* why = nullptr);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using RegularFileStream = std::unique_ptr<std::FILE, FileCloser>;

// OpenRegularFile would open the file: an existence check that cannot block.
bool IsReadableRegularFile(const std::string& path);

// OpenRegularFile as a stdio stream opened "rb"; null when refused.
RegularFileStream OpenRegularFileStream(const std::string& path, std::size_t limit, std::string* why = nullptr);

}  // namespace zefa
