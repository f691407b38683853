#pragma once
// Lines of a text.

#include <string>
#include <string_view>

namespace zefa {

// The text up to its first newline.
std::string FirstLine(std::string_view text);

}  // namespace zefa
