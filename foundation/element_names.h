#pragma once
// English element names by Z, "Neutron" for Z = 0, as the reports and the
// encyclopedia links name the elements.

#include <array>
#include <string_view>

namespace zefa {

inline constexpr int kNamedElementCount = 119;  // Z = 0..118
extern const std::array<std::string_view, kNamedElementCount> gElementNames;

// The name of element Z; empty for a Z without a name.
std::string_view ElementName(int Z);

}  // namespace zefa
