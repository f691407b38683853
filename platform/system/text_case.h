#pragma once
// Letter-case-insensitive comparison of ASCII names (section and key names,
// file names of the installation).

#include <string_view>

namespace zefa {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zefa
