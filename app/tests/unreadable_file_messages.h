#pragma once
// The messages that name a file in force that cannot be read.

#include <string>

#include "foundation/followed_table_files.h"
#include "platform/system/user_channel.h"

namespace zefa::testing_support {

// The messages of the channel that name the file.
inline int MessagesNaming(const RecordingUserChannel& channel, const std::string& path) {
  int count = 0;
  for (const auto& message : channel.Messages())
    if (message.caption == kUnreadableTablesCaption && message.text.find(path) != std::string::npos) ++count;
  return count;
}

}  // namespace zefa::testing_support
