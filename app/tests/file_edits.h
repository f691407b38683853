#pragma once
// A file edited on disk as a user or another program edits it, its
// modification time put back: only its contents (and its status-change time)
// tell the change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/temp_folder.h"

namespace zefa::testing_support {

// The file's text with `from` replaced by `to` (of the same length).
inline void EditKeepingTime(const std::string& path, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  const auto time = std::filesystem::last_write_time(path);
  std::string text = testing::ReadBytes(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << path;
  text.replace(at, from.size(), to);
  testing::WriteBytes(path, text);
  std::filesystem::last_write_time(path, time);
}

}  // namespace zefa::testing_support
