#pragma once
// Replacing a file's contents so that a failure leaves the old file intact: the
// new contents go to a temporary file in the same folder, which is synced to
// disk and then renamed over the old one.

#include <string>
#include <string_view>

namespace zefa {

// kDbfOk, kDbfWriteFailed or kDbfRenameFailed (dbf_status.h). An existing file
// keeps its permissions; a new one gets 0666 less the umask.
int ReplaceFileContents(const std::string& path, std::string_view contents);

}  // namespace zefa
