#pragma once
// The version server's answer: "<major>.<minor>.<build>", a carriage return
// and a line feed, then the release date. Nothing else is accepted.

#include <optional>
#include <string>
#include <string_view>

namespace zefa::web {

struct VersionAnnouncement {
  std::string version;  // "major.minor.build", digits only (1 to 5 each)
  std::string date;     // printable text of 1 to 32 characters
};

// The announcement of a reply; empty for any other text. One trailing line
// end after the date is allowed.
std::optional<VersionAnnouncement> ParseVersionReply(std::string_view reply);

}  // namespace zefa::web
