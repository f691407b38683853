#pragma once
// The status-bar hints of the commands, by command id (the string table of the
// menu items and toolbar buttons).

namespace zefa {

// The hint of the command; null when it has none.
const char* CommandHint(int id);

}  // namespace zefa
