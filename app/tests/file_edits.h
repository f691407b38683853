#pragma once
// A file edited on disk as a user or another program edits it, its
// modification time put back: only its contents (and its status-change time)
// tell the change.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "testing/temp_folder.h"

namespace zefa::testing_support {

// The file written with the text.
inline void WriteKeepingTime(const std::string& path, const std::string& text) {
  const auto time = std::filesystem::last_write_time(path);
  testing::WriteBytes(path, text);
  std::filesystem::last_write_time(path, time);
}

// The file's text as rewrite makes it.
inline void RewriteKeepingTime(const std::string& path, const std::function<std::string(std::string)>& rewrite) {
  WriteKeepingTime(path, rewrite(testing::ReadBytes(path)));
}

// The file's text with `from` replaced by `to` (of the same length).
inline void EditKeepingTime(const std::string& path, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  ASSERT_NE(testing::ReadBytes(path).find(from), std::string::npos) << from << " in " << path;
  RewriteKeepingTime(path, [&](std::string text) { return text.replace(text.find(from), from.size(), to); });
}

}  // namespace zefa::testing_support
